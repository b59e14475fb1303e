// The alternatives panel.
#include "ui/main/FormVadem717.h"

namespace vadem::ui {

void FormVadem717::wireAlternatives() {}

}  // namespace vadem::ui
