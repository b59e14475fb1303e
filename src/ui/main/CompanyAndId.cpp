// Company-part, company list, shown company and registration-id searches.
#include "ui/main/FormVadem717.h"

namespace vadem::ui {

void FormVadem717::wireCompanyAndId() {}

}  // namespace vadem::ui
