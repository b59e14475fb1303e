// Category and year listings.
#include <optional>
#include <string>

#include "search/CategoryScans.h"
#include "ui/main/FormVadem717.h"
#include "ui/main/Palette.h"

namespace vadem::ui {
namespace {

// The hospital listing lets the window handle input before each row. A search started
// meanwhile owns the list from then on: this one stops and writes nothing.
bool listHospitals(FormVadem717& w) {
    w.List1->clear();
    const long revision = w.List1->revision();
    FormVadem717::Scanning scanning(w);
    std::optional<search::Rows> rows =
        search::hospitalProducts(w.index(), [&w, revision] { return w.yieldDuringScan(revision); });
    if (!rows) return false;
    w.listRows(*rows);
    w.List1->setForeColor(palette::kCategory);
    w.setStatus("Drugs Only for hospitals");
    return true;
}

void listCategory(FormVadem717& w) {
    const std::string picked = w.Combo1->text();
    if (picked == "Hospitals") {
        if (!listHospitals(w)) return;
    } else if (picked == "Cancelled") {
        w.List1->clear();
        w.listRows(search::cancelledProducts(w.index()));
        w.List1->setForeColor(palette::kCategory);
        w.setStatus("All drugs which Cancelled by ministry");
    } else if (picked == "All Drugs") {
        w.List1->clear();
        w.setFocus(w.Text1);
        w.listRows(search::allProducts(w.index()));
        w.List1->setForeColor(palette::kCategory);
        w.setStatus("All Drug Registered");
    }
    // Whatever was picked, the count goes after what the status line holds now.
    w.setStatusWithCount(w.LLLStatus->caption());
}

void listYear(FormVadem717& w) {
    const std::string year = w.ComboYear->text();
    w.List1->clear();
    w.showSearch(search::registeredInYear(w.index(), year), palette::kYear,
                 "All drugs Regesterd in (" + year + ")", false);
}

}  // namespace

void FormVadem717::wireCategories() {
    Combo1->onClick = [this] { listCategory(*this); };
    ComboYear->onClick = [this] { listYear(*this); };
}

}  // namespace vadem::ui
