// The price range panel.
#include <optional>
#include <string>
#include <string_view>

#include "search/PriceScans.h"
#include "search/Scans.h"
#include "search/TextRules.h"
#include "ui/main/FormVadem717.h"
#include "ui/main/Palette.h"

namespace vadem::ui {
namespace {

// The description names the middle price only, and has no closing parenthesis.
std::string rangeDescription(const FormVadem717& w) {
    return "All drugs which its price  =  (" + w.Text8->text();
}

// Every handler of the panel first empties the price panel's name part; an empty middle
// price then only empties the list.
bool startRangeHandler(FormVadem717& w) {
    w.TextPriceTrade->setText("");
    if (w.Text8->text().empty()) {
        w.List1->clear();
        return false;
    }
    w.List1->clear();
    return true;
}

void searchMiddlePrice(FormVadem717& w) {
    if (!startRangeHandler(w)) return;
    w.showSearch(
        search::pricedAt(w.index(), search::leadingNumber(w.Text8->text()), search::kEveryForm),
        palette::kPrice, rangeDescription(w), true);
}

// The span is read from the text Combo2 shows, picked or typed.
void searchRange(FormVadem717& w, std::optional<std::string_view> namePart) {
    if (!startRangeHandler(w)) return;
    w.showSearch(search::pricedAround(w.index(), search::leadingNumber(w.Text8->text()),
                                      search::leadingNumber(w.Combo2->text()), namePart),
                 palette::kPrice, rangeDescription(w), true);
}

}  // namespace

void FormVadem717::wirePriceRange() {
    Text8->onChange = [this] { searchMiddlePrice(*this); };
    Combo2->onClick = [this] { searchRange(*this, std::nullopt); };
    Text9->onChange = [this] { searchRange(*this, Text9->text()); };
}

}  // namespace vadem::ui
