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
