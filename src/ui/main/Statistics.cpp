// Ingredient-count statistics.
#include "ui/main/FormVadem717.h"

namespace vadem::ui {

void FormVadem717::wireStatistics() {}

}  // namespace vadem::ui
