// The letter and form finder.
#include <string>

#include "search/FinderScans.h"
#include "ui/main/FormVadem717.h"

namespace vadem::ui {
namespace {

// Lists without a colour or a status line of its own and without the notice: the status
// line keeps the previous search's text.
void runFinder(FormVadem717& w) {
    const std::string letter = w.Combo4->text();
    const std::string form = w.Combo3->text();
    if (letter.empty() || form.empty()) return;  // the panel stays open until both are chosen
    w.List1->clear();
    w.listRows(search::finderProducts(w.index(), letter, FormVadem717::formFilter(form)));
    w.Picture13->setVisible(false);
}

}  // namespace

void FormVadem717::wireFinder() {
    Command15->onClick = [this] { Picture13->setVisible(true); };
    Command16->onClick = [this] { runFinder(*this); };
}

}  // namespace vadem::ui
