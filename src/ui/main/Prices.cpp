// Price searches: the price boxes and the price-and-name search.
#include <string>

#include "search/PriceScans.h"
#include "search/TextRules.h"
#include "ui/main/FormVadem717.h"
#include "ui/main/Palette.h"

namespace vadem::ui {
namespace {

// Text7 and Text3 search alike, each reading its own box.
void searchPrice(FormVadem717& w, const TextBox& box) {
    // A new price starts the name part afresh (its own search runs if it held text).
    w.TextPriceTrade->setText("");
    const std::string& price = box.text();
    if (price.empty()) {
        w.List1->clear();
        return;
    }
    w.List1->clear();
    const std::string& form = w.ComboForms->text();
    w.showSearch(
        search::pricedAt(w.index(), search::leadingNumber(price), FormVadem717::formFilter(form)),
        palette::kPrice,
        "All drugs which its price  =  (" + price + ")  - Search In  (" + form + ")", true);
}

void searchPriceAndName(FormVadem717& w) {
    w.List1->clear();
    const std::string& price = w.Text3->text();
    const std::string& name = w.TextPriceTrade->text();
    w.showSearch(
        search::pricedAtWithName(w.index(), search::leadingNumber(price), name),
        palette::kPriceAndName,
        "All drugs which its price  =  (" + price + ")  and contain letters  (" + name + ")", true);
}

}  // namespace

void FormVadem717::wirePrices() {
    Text7->onChange = [this] { onText7Change(); };
    Text7->onGotFocus = [this] {
        if (Text2->text().empty()) QQClearForm();
    };
    Text3->onChange = [this] { searchPrice(*this, *Text3); };
    Text3->onGotFocus = [this] { ComboForms->select(0); };
    Text3->onClick = [this] {
        QQClearForm();
        setStatus("Search by price");
    };
    TextPriceTrade->onChange = [this] { searchPriceAndName(*this); };
    TextPriceTrade->onGotFocus = [this] {
        // The name part only narrows a price: without one the user is sent back to it.
        if (search::leadingNumber(Text3->text()) == 0) {
            setFocus(Text3);
            Text3->setText("");
        }
    };
    TextPriceTrade->onClick = [this] {
        setStatus("Search in all drugs which its price  =  (" + Text3->text() +
                  ") and its name contain entered letters");
    };
}

void FormVadem717::onText7Change() {
    searchPrice(*this, *Text7);
}

}  // namespace vadem::ui
