// The letter and form finder.
#include "ui/main/FormVadem717.h"

namespace vadem::ui {

void FormVadem717::wireFinder() {}

}  // namespace vadem::ui
