// Trade and generic name searches, the dosage-form choice, partial names and segments.
#include <array>
#include <string>
#include <utility>

#include "search/NameScans.h"
#include "search/Scans.h"
#include "ui/main/FormVadem717.h"
#include "ui/main/Palette.h"

namespace vadem::ui {
namespace {

// The six segment boxes: a generic row and a trade row of three boxes each.
enum class SegmentBox { GenEX1, GenEX2, GenEX3, TradeEX1, TradeEX2, TradeEX3 };

// The column a box's row searches, and which of the row's three boxes it is.
Column segmentColumn(SegmentBox box) {
    return box <= SegmentBox::GenEX3 ? Column::GX : Column::TX;
}
int segmentIndex(SegmentBox box) {
    return static_cast<int>(box) % 3;
}

constexpr std::string_view kSearchIn = ")  - Search In  (";
constexpr std::string_view kAnd = ")  , (";

// Long names shown in the banner; the other forms are shown as they stand.
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kLongNames = {{
    {"amp", "Amboules"},
    {"cap", "Capsules"},
    {"cream", "Cearms"},
    {"drop", "Drops"},
    {"ear", "Ear preparations"},
    {"eye", "Eye preparations"},
    {"oint", "Ointments"},
    {"solu", "Solutions"},
    {"supp", "suppositories"},
    {"sus", "Suspensions"},
    {"syr", "Syrup"},
    {"tab", "Tablets"},
    {"vial", "Vials"},
}};

std::string_view longName(std::string_view form) {
    for (const auto& [item, name] : kLongNames) {
        if (item == form) return name;
    }
    return form;
}

std::string concat(std::initializer_list<std::string_view> pieces) {
    std::string out;
    for (std::string_view p : pieces)
        out += p;
    return out;
}

void tradeNameChange(FormVadem717& w) {
    const std::string& text = w.Text1->text();
    const std::string& form = w.ComboForms->text();
    std::optional<search::Rows> rows =
        search::tradeNameRows(w.index(), text, FormVadem717::formFilter(form));
    if (!rows) {
        w.List1->clear();
        return;
    }
    w.showSearch(
        *rows, palette::kTradeName,
        concat({"All drugs which its Trade Name contains letters (", text, kSearchIn, form, ")"}),
        true);
}

void genericNameChange(FormVadem717& w) {
    w.List1->clear();
    const std::string& text = w.Text2->text();
    const std::string& form = w.ComboForms->text();
    std::optional<search::Rows> rows =
        search::genericNameRows(w.index(), text, FormVadem717::formFilter(form));
    if (!rows) return;
    w.showSearch(
        *rows, palette::kScientificName,
        concat({"All drugs which its Generic Name contains letters (", text, kSearchIn, form, ")"}),
        true);
}

void genericPartChange(FormVadem717& w) {
    // Text5 narrows Text4's result, so it cannot outlive a change of Text4.
    w.Text5->setText("");
    w.List1->clear();
    const std::string& part = w.Text4->text();
    std::optional<search::Rows> rows = search::genericPartRows(w.index(), part);
    if (!rows) return;
    w.showSearch(*rows, palette::kScientificName,
                 concat({"All drugs which its Generic Name contains letters (", part, ")"}), true);
}

void combinedPartChange(FormVadem717& w) {
    w.List1->clear();
    const std::string& genericPart = w.Text4->text();
    const std::string& tradePart = w.Text5->text();
    std::optional<search::Rows> rows = search::combinedPartRows(w.index(), genericPart, tradePart);
    if (!rows) {
        w.setStatus("");
        return;
    }
    w.showSearch(*rows, palette::kTradeName,
                 concat({"All drugs which its Generic Name contains letters    (", genericPart,
                         ")    and Trade name contains     (", tradePart, ")"}),
                 true);
}

std::string segmentCaption(SegmentBox box, const search::Segments& s) {
    switch (box) {
        case SegmentBox::GenEX1:
            return concat({"Generic Name contains letters (", s.ex1, ")"});
        case SegmentBox::GenEX2:
            return concat({"Generic Name contains letters (", s.ex1, kAnd, s.ex2, ")"});
        case SegmentBox::GenEX3:
            return concat(
                {"Generic Name contains letters (", s.ex1, kAnd, s.ex2, kAnd, s.ex3, ")"});
        case SegmentBox::TradeEX1:
            return concat({"All drugs which its Trade Name contains letters      (", s.ex1, ") "});
        case SegmentBox::TradeEX2:
            return concat({"Trade Name contains letters (", s.ex1, kAnd, s.ex2, ")"});
        case SegmentBox::TradeEX3:
            return concat({"Trade Name contains letters (", s.ex1, kAnd, s.ex2, kAnd, s.ex3, ")"});
    }
    return {};
}

// The Change of segment box `which` (0..2) of a row.
void segmentChange(FormVadem717& w, const std::array<TextBox*, 3>& row, std::size_t which,
                   SegmentBox box) {
    for (std::size_t later = which + 1; later < row.size(); ++later)
        row[later]->setText("");
    // Copies: during a yielding scan the boxes may change under us.
    const std::string ex1 = row[0]->text();
    const std::string ex2 = row[1]->text();
    const std::string ex3 = row[2]->text();
    const search::Segments s{ex1, ex2, ex3};
    const Column column = segmentColumn(box);
    const int changed = segmentIndex(box);
    if (search::segmentStopsEarly(column, changed, s)) {
        w.List1->clear();
        return;
    }
    w.List1->clear();
    search::Rows rows;
    if (which == 2) {
        // The three-segment scans keep the window responsive. A newer search that writes
        // the list meanwhile wins: this one then stops and writes nothing.
        const long revision = w.List1->revision();
        FormVadem717::Scanning scanning(w);
        std::optional<search::Rows> scanned = search::segmentRows(
            w.index(), column, changed, s, [&w, revision] { return w.yieldDuringScan(revision); });
        if (!scanned) return;
        rows = std::move(*scanned);
    } else {
        rows = search::segmentRows(w.index(), column, changed, s);
    }
    w.showSearch(rows, palette::kTradeName, segmentCaption(box, s), true);
}

void clickIntoEmptyClears(FormVadem717& w, TextBox* box) {
    box->onClick = [&w, box] {
        if (box->text().empty()) w.QQClearForm();
    };
}

// Wires one row of segment boxes: changes, the focus sent back to the first empty box,
// and a click into the first box that starts over.
void wireSegmentRow(FormVadem717& w, const std::array<TextBox*, 3>& row,
                    const std::array<SegmentBox, 3>& boxes) {
    for (std::size_t i = 0; i < row.size(); ++i) {
        row[i]->onChange = [&w, row, i, box = boxes[i]] { segmentChange(w, row, i, box); };
    }
    row[0]->onGotFocus = [&w] { w.ComboForms->select(0); };
    row[0]->onClick = [&w] { w.QQClearForm(); };
    row[1]->onGotFocus = [&w, row] {
        if (row[0]->text().empty()) w.setFocus(row[0]);
    };
    row[2]->onGotFocus = [&w, row] {
        if (row[1]->text().empty()) w.setFocus(row[1]);
        if (row[0]->text().empty()) w.setFocus(row[0]);
    };
}

}  // namespace

void FormVadem717::wireNameSearches() {
    ComboForms->onClick = [this] { onComboFormsClick(); };

    Text1->onChange = [this] { tradeNameChange(*this); };
    Text2->onChange = [this] { genericNameChange(*this); };
    clickIntoEmptyClears(*this, Text1);
    clickIntoEmptyClears(*this, Text2);

    Text4->onChange = [this] { genericPartChange(*this); };
    Text5->onChange = [this] { combinedPartChange(*this); };
    Text4->onGotFocus = [this] {
        ComboForms->select(0);
        QQClearForm();
    };
    Text5->onGotFocus = [this] {
        if (Text4->text().empty()) setFocus(Text4);
    };

    wireSegmentRow(*this, {TextGenEX1, TextGenEX2, TextGenEX3},
                   {SegmentBox::GenEX1, SegmentBox::GenEX2, SegmentBox::GenEX3});
    wireSegmentRow(*this, {TextTradeEX1, TextTradeEX2, TextTradeEX3},
                   {SegmentBox::TradeEX1, SegmentBox::TradeEX2, SegmentBox::TradeEX3});
}

void FormVadem717::onComboFormsClick() {
    List1->clear();
    // Each search empties the list first, so the last one run decides what shows.
    if (!Text1->text().empty()) tradeNameChange(*this);
    if (!Text2->text().empty()) genericNameChange(*this);
    if (!Text7->text().empty()) onText7Change();

    const std::string& form = ComboForms->text();
    if (form == kAllForms) {
        Label31->setCaption("You Search in all drug list");
        Label31->setForeColor(palette::kTradeName);
    } else {
        Label31->setCaption(concat({"You Search only in      ", longName(form)}));
        Label31->setForeColor(palette::kNotFound);
    }
}

}  // namespace vadem::ui
