// The result list, the status line, the not-found notice and the reset; what a
// pharmacist copies from the list and sees when the pointer rests on an entry.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/Utf8.h"
#include "ui/main/FormVadem717.h"
#include "ui/main/Palette.h"

namespace vadem::ui {

void FormVadem717::wireResultList() {
    // Results are rows; the list shows each by its trade name, read from the table.
    List1->setRowText([this](int row) -> std::string_view { return table_.cell(Column::TX, row); });
    List1->setEntryToolTip([this](int i) { return resultToolTip(i); });
    List1->contextMenu = [this] {
        const bool product = List1->selected() >= 0 && List1->row(List1->selected()) > 0;
        bool any = false;
        for (int i = 0; i < List1->count() && !any; ++i)
            any = List1->row(i) > 0;
        return std::vector<MenuEntry>{
            {"Copy this line\tCtrl+C", product, [this] { copySelectedResult(); }},
            {"Copy the whole list with prices", any, [this] { copyResultList(); }},
        };
    };
}

namespace {

// A cell as one field of a tab-separated line: its own tabs and line breaks would start
// another field or line.
std::string field(std::string_view cell) {
    std::string out(cell);
    for (char& c : out) {
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    }
    return out;
}

// The platform's line break: what spreadsheets and mail programs there take.
constexpr std::string_view kLineBreak = "\r\n";

}  // namespace

std::string FormVadem717::packOf(int row) const {
    std::string pack(table_.cell(Column::PakX, row));
    const std::string_view unit = table_.cell(Column::UT, row);
    if (!pack.empty() && !unit.empty()) pack += ' ';
    return pack.append(unit);
}

std::string FormVadem717::registrationLine(int row) const {
    const std::string pack = packOf(row);
    const std::string_view fields[] = {table_.cell(Column::TX, row), table_.cell(Column::GX, row),
                                       table_.cell(Column::PX, row), pack,
                                       table_.cell(Column::CX, row), table_.cell(Column::ID, row)};
    std::string line;
    for (const std::string_view& f : fields) {
        if (&f != &fields[0]) line += '\t';
        line += field(f);
    }
    return line;
}

std::string FormVadem717::resultToolTip(int i) const {
    const int r = i >= 0 && i < List1->count() ? List1->row(i) : 0;
    if (r == 0) return {};
    std::string tip(table_.cell(Column::GX, r));
    tip.append("\nPrice: ").append(table_.cell(Column::PX, r));
    if (oldPriceOf) {
        if (const std::optional<OldPrice> old = oldPriceOf(r))
            tip.append(" (was ").append(old->price).append(", ").append(old->change).append(")");
    }
    tip.append("   Pack: ").append(packOf(r));
    tip.append("\n").append(table_.cell(Column::CX, r));
    return tip;
}

void FormVadem717::copySelectedResult() {
    const int i = List1->selected();
    const int r = i >= 0 ? List1->row(i) : 0;
    if (r == 0) return;
    services_.clearClipboard();
    services_.setClipboardText(registrationLine(r));
}

void FormVadem717::copyResultList() {
    std::string all = "Trade name\tScientific name\tPrice\tPack\tCompany\tRegistration ID";
    bool any = false;
    for (int i = 0; i < List1->count(); ++i) {
        if (const int r = List1->row(i); r > 0) {
            all += kLineBreak;
            all += registrationLine(r);
            any = true;
        }
    }
    if (!any) return;
    services_.clearClipboard();
    services_.setClipboardText(all + std::string(kLineBreak));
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

namespace {

// The texts a description quotes: from each "(" to the last ")" before the next "(" (a
// price search quotes to the end), as [first, last) byte offsets.
std::vector<std::pair<std::size_t, std::size_t>> quotedParts(std::string_view d) {
    std::vector<std::pair<std::size_t, std::size_t>> parts;
    std::size_t open = d.find('(');
    while (open != std::string_view::npos) {
        const std::size_t next = d.find('(', open + 1);
        const std::string_view inside =
            d.substr(open + 1, (next == std::string_view::npos ? d.size() : next) - open - 1);
        const std::size_t close = inside.rfind(')');
        parts.emplace_back(open + 1,
                           open + 1 + (close == std::string_view::npos ? inside.size() : close));
        open = next;
    }
    return parts;
}

}  // namespace

std::string FormVadem717::fitStatus(std::string description, std::string_view suffix) {
    constexpr std::size_t kKept = 8;  // characters a cut text keeps before "..."
    constexpr std::string_view kCut = "...";
    for (;;) {
        const std::size_t total = utf8::length(description) + utf8::length(suffix);
        if (total <= kStatusChars) break;
        // The longest quoted text gives way first.
        std::pair<std::size_t, std::size_t> longest{0, 0};
        std::size_t longestChars = 0;
        for (const auto& part : quotedParts(description)) {
            const std::size_t n = utf8::length(
                std::string_view(description).substr(part.first, part.second - part.first));
            if (n > longestChars) {
                longestChars = n;
                longest = part;
            }
        }
        if (longestChars <= kKept + kCut.size()) break;
        const std::size_t need = total - kStatusChars + kCut.size();
        const std::size_t keep = longestChars > need + kKept ? longestChars - need : kKept;
        const std::string_view part =
            std::string_view(description).substr(longest.first, longest.second - longest.first);
        std::string shortened(part.substr(0, utf8::offsetOf(part, keep)));
        shortened += kCut;
        description.replace(longest.first, longest.second - longest.first, shortened);
    }
    description += suffix;
    return description;
}

void FormVadem717::setStatusWithCount(std::string description) {
    std::string count(kFoundItem);
    count += std::to_string(List1->count());
    LLLStatus->setCaption(fitStatus(std::move(description), count));
}

void FormVadem717::showSearch(const search::Rows& rows, std::optional<Rgb> color,
                              std::string description, bool notice) {
    listRows(rows);
    if (color) List1->setForeColor(*color);
    setStatusWithCount(std::move(description));
    if (notice) QQTrySearchRong();
}

void FormVadem717::showChangedPrices(const std::vector<int>& rows, std::string_view what) {
    List1->clear();
    showSearch(rows, palette::kCategory, std::string(what), false);
}

bool FormVadem717::yieldDuringScan(long listRevisionAtStart) {
    services_.yield();
    // A register replaced meanwhile: this scan's rows belong to the old one.
    return List1->revision() == listRevisionAtStart && !afterScan_;
}

}  // namespace vadem::ui
