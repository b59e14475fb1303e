// Price searches: the price boxes and the price-and-name search.
#include "ui/main/FormVadem717.h"

namespace vadem::ui {

void FormVadem717::wirePrices() {}

void FormVadem717::onText7Change() {}

}  // namespace vadem::ui
