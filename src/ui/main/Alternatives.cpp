// The alternatives panel: the products that can be dispensed in place of the one shown.
#include <string>

#include "search/AlternativeScans.h"
#include "search/Scans.h"
#include "ui/main/FormVadem717.h"
#include "ui/main/Palette.h"

namespace vadem::ui {
namespace {

constexpr std::string_view kChooseFirst =
    "من فضلك اختر دواء من القائمة اعلاه اولا لتحصل علي بديله التجاري";

}  // namespace

void FormVadem717::openAlternatives(bool explain) {
    if (LLLGen->caption().empty()) {
        if (explain) services_.messageBox(kChooseFirst);
        return;
    }
    PPPPadil->setVisible(true);
    Label29->setCaption(LLLGen->caption());
    PPPPadil->setTop(1000);
    PPPPadil->setLeft(5000);
}

void FormVadem717::hidePanel(Panel* panel) {
    bool inside = false;
    for (Control* c = focus(); c && !inside; c = c->parent())
        inside = c == panel;
    panel->setVisible(false);
    if (inside && isTabStop(List1)) setFocus(List1);
}

void FormVadem717::wireAlternatives() {
    // Label2 stays silent without a product; Command4 explains.
    Label2->onClick = [this] { openAlternatives(false); };
    // Command4 answers the press of any mouse button; it has no click action.
    Command4->onMouseDown = [this] { openAlternatives(true); };

    auto listFormGroup = [this](int k) {
        if (LLLCo->caption().empty()) return;
        // Emptying the search boxes must not change the chosen form.
        const std::string form = ComboForms->text();
        QQClearForm();
        ComboForms->setText(form);
        List1->clear();
        if (k == 0) ComboForms->setText(std::string(kAllForms));
        const std::string generic = LLLGen->caption();
        showSearch(search::formGroupRows(index(), k, generic), palette::kFormGroup,
                   "All drugs which its Generic Name is (" + generic + ")  - Search In  (" +
                       ComboForms->text() + ")",
                   true);
        hidePanel(PPPPadil);
    };
    for (int k = 0; k < search::kFormGroupCount; ++k) {
        CMDBadil[static_cast<std::size_t>(k)]->onClick = [listFormGroup, k] { listFormGroup(k); };
    }

    Text6->onChange = [this] {
        List1->clear();
        const std::string& letters = Text6->text();
        if (letters.empty()) {
            setStatus("");
            return;
        }
        const std::string generic = Label29->caption();
        showSearch(search::tradeLettersInGenericRows(index(), letters, generic),
                   palette::kTradeName,
                   "All drugs which its Generic Name contains letters    (" + generic +
                       ")    and Trade name contains     (" + letters + ")",
                   true);
    };

    // Disabled for good after its first use: Text6 can still be clicked into directly.
    Command3->onClick = [this] {
        setFocus(Text6);
        Command3->setEnabled(false);
    };

    Command2->onClick = [this] { hidePanel(PPPPadil); };
}

}  // namespace vadem::ui
