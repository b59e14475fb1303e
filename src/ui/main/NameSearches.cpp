// Trade and generic name searches, the dosage-form choice, partial names and segments.
#include "ui/main/FormVadem717.h"

namespace vadem::ui {

void FormVadem717::wireNameSearches() { ComboForms->onClick = [this] { onComboFormsClick(); }; }

void FormVadem717::onComboFormsClick() {
    List1->clear();
    if (ComboForms->text() == "All Forms") {
        Label31->setCaption("You Search in all drug list");
        Label31->setForeColor(Rgb{0, 128, 0});
    }
}

}  // namespace vadem::ui
