// The detail panel: the registration details of the selected product.
#include "text/Utf8.h"
#include "ui/main/FormVadem717.h"

namespace vadem::ui {

void FormVadem717::wireDetailPanel() {
    List1->onClick = [this] { onListClick(); };
}

void FormVadem717::onListClick() {
    // Each entry is the row it was listed from, so that of two products with one trade
    // name the one clicked is shown. The notice lines carry no row and change nothing.
    const int r = List1->selected() < 0 ? 0 : List1->row(List1->selected());
    if (r == 0) return;
    LLLPrice->setCaption(std::string(table_.cell(Column::PX, r)));
    // A price that moved in the last update: the old one where the panel says "Price", and
    // in full in the price's tool tip (old stock is sold at its printed price).
    const std::optional<OldPrice> old = oldPriceOf ? oldPriceOf(r) : std::nullopt;
    // One word (a no-break space), a point smaller: the views narrow a word to its box
    // rather than break it.
    Label23->setCaption(old ? "was\u00A0" + old->price : "Price");
    Label23->setFontSize(old ? 8.25 : 9.75);
    LLLPrice->setToolTip(old ? "was " + old->price + " before " + old->before + " (" + old->change +
                                   ")"
                             : std::string());
    Label23->setToolTip(LLLPrice->toolTip());
    LLLGen->setCaption(std::string(table_.cell(Column::GX, r)));
    LLLGen->setFontSize(utf8::length(LLLGen->caption()) > 60 ? 8 : 10);
    LLLRegDate->setCaption(std::string(table_.cell(Column::RX, r)));
    LLLCo->setCaption(std::string(table_.cell(Column::CX, r)));
    LLLUnit->setCaption(std::string(table_.cell(Column::PakX, r)));
    LLLCoL->setCaption(std::string(table_.cell(Column::COLX, r)));
    LLLLICTYPE->setCaption(std::string(table_.cell(Column::LicTypeX, r)));
    LLLRegID->setCaption(std::string(table_.cell(Column::ID, r)));
    LLLUT->setCaption(std::string(table_.cell(Column::UT, r)));
    services_.redrawNow(name());
}

}  // namespace vadem::ui
