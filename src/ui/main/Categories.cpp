// Category and year listings.
#include "ui/main/FormVadem717.h"

namespace vadem::ui {

void FormVadem717::wireCategories() {}

}  // namespace vadem::ui
