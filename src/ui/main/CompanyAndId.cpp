// Company-part, company list, shown company and registration-id searches.
#include <string>

#include "search/CompanyScans.h"
#include "ui/main/FormVadem717.h"
#include "ui/main/Palette.h"

namespace vadem::ui {
namespace {

constexpr Rect kCompanyListPlace{75, 1275, 10780, 7080};

void searchCompanyPart(FormVadem717& w) {
    w.List1->clear();
    const std::string& part = w.TextCoSearch->text();
    if (part.empty()) return;  // one character is enough; none lists nothing
    w.listRows(search::companyContaining(w.index(), part));
    w.List1->setForeColor(palette::kCompany);
    // Showing the first product at once runs the detail panel through List1's Click.
    if (w.List1->count() > 0) w.List1->select(0);
    w.setStatusWithCount("All drugs Produced by company its name contains letter    (" + part +
                         ")");
}

// The products of one company, named exactly; no notice when there are none.
void listCompany(FormVadem717& w, Column column, const std::string& company) {
    w.showSearch(search::companyEqualTo(w.index(), column, company), palette::kCompany,
                 "All drugs Produced by (" + company + ")", false);
}

void searchRegistrationId(FormVadem717& w) {
    w.List1->clear();
    w.listRows(search::registrationIdBeginningWith(w.index(), w.TextID->text()));
    // No description and no count; the list keeps whatever colour it had.
    w.setStatus("");
    w.QQTrySearchRong();
}

void openCompanyList(FormVadem717& w) {
    w.List2->setRect(kCompanyListPlace);
    w.List2->setVisible(true);
    w.ComboForms->select(0);
}

void chooseListedCompany(FormVadem717& w) {
    if (w.List2->selected() < 0) return;
    const std::string company(w.List2->text(w.List2->selected()));
    w.List2->setVisible(false);
    w.List1->clear();
    listCompany(w, Column::CX, company);
}

void listShownCompany(FormVadem717& w, const Label& field, Column column) {
    const std::string company = field.caption();
    if (company.empty()) return;  // no product shown yet
    w.List1->clear();
    listCompany(w, column, company);
}

}  // namespace

void FormVadem717::wireCompanyAndId() {
    TextCoSearch->onChange = [this] { searchCompanyPart(*this); };
    TextCoSearch->onGotFocus = [this] { ComboForms->select(0); };
    TextCoSearch->onClick = [this] {
        if (TextCoSearch->text().empty()) QQClearForm();
    };
    TextID->onChange = [this] { searchRegistrationId(*this); };
    TextID->onGotFocus = [this] { ComboForms->select(0); };
    Label19->onClick = [this] {
        // The open list takes the keyboard: typed letters must not reach the box under it.
        if (!List2->visible()) companyCameFrom_ = focus();
        openCompanyList(*this);
        setFocus(List2);
    };
    List2->onClick = [this] {
        chooseListedCompany(*this);
        // The chosen company's products are the next thing to look through.
        if (!List2->visible()) setFocus(List1);
    };
    Label7->onClick = [this] { listShownCompany(*this, *LLLCo, Column::CX); };
    Label21->onClick = [this] { listShownCompany(*this, *LLLCoL, Column::COLX); };
}

}  // namespace vadem::ui
