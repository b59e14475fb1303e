// The result list, the status line, the not-found notice and the reset.
#include <string>

#include "ui/main/FormVadem717.h"
#include "ui/main/Palette.h"

namespace vadem::ui {

void FormVadem717::wireResultList() {
    // Results are rows; the list shows each by its trade name, read from the table.
    List1->setRowText([this](int row) -> std::string_view { return table_.cell(Column::TX, row); });
}

void FormVadem717::QQTrySearchRong() {
    if (List1->count() > 0) return;
    List1->addItem(std::string(kNoticeEnglish));
    List1->addItem(std::string(kNoticeArabic));
    List1->setForeColor(palette::kNotFound);
}

void FormVadem717::QQClearForm() {
    // Each emptied box runs its own Change handler, to its end, before the next one.
    for (TextBox* box : {Text1, Text2, Text3, Text4, Text5, Text7, TextPriceTrade, TextGenEX1,
                         TextGenEX2, TextGenEX3, TextTradeEX1, TextTradeEX2, TextTradeEX3}) {
        box->setText("");
    }
    LLLStatus->setCaption("");
    TextCoSearch->setText("");
}

void FormVadem717::listRows(const search::Rows& rows) {
    List1->setRows(rows);
}

void FormVadem717::setStatusWithCount(std::string description) {
    description += kFoundItem;
    description += std::to_string(List1->count());
    LLLStatus->setCaption(std::move(description));
}

void FormVadem717::showSearch(const search::Rows& rows, std::optional<Rgb> color,
                              std::string description, bool notice) {
    listRows(rows);
    if (color) List1->setForeColor(*color);
    setStatusWithCount(std::move(description));
    if (notice) QQTrySearchRong();
}

bool FormVadem717::yieldDuringScan(long listRevisionAtStart) {
    services_.yield();
    return List1->revision() == listRevisionAtStart;
}

}  // namespace vadem::ui
