// The price range panel.
#include "ui/main/FormVadem717.h"

namespace vadem::ui {

void FormVadem717::wirePriceRange() {}

}  // namespace vadem::ui
