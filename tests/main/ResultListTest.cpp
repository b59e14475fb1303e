#include <gtest/gtest.h>

#include "support/Fixture.h"
#include "text/Utf8.h"

namespace vadem::testing {
namespace {

class ResultListTest : public MainWindowTest {};

TEST_F(ResultListTest, NoticeOnlyIntoAnEmptyList) {
    load({});
    w->QQTrySearchRong();
    EXPECT_EQ(list1(), (std::vector<std::string>{"You try to search about unregistered drug",
                                                 "انت تحاول البحث عن دواء غير مسجل"}));
    EXPECT_EQ(listColor(), (ui::Rgb{255, 0, 0}));
    EXPECT_EQ(list1Rows(), (std::vector<int>{0, 0}));
    w->QQTrySearchRong();
    EXPECT_EQ(list1().size(), 2u);
}

TEST_F(ResultListTest, ConventionCountsBeforeTheNotice) {
    load({{.tx = "Alpha tab"}, {.tx = "Beta cap"}, {.tx = "Alpha tab"}});
    w->showSearch({1, 3}, ui::Rgb{0, 128, 0}, "desc (x)", true);
    EXPECT_EQ(list1(), (std::vector<std::string>{"Alpha tab", "Alpha tab"}));
    EXPECT_EQ(list1Rows(), (std::vector<int>{1, 3}));
    EXPECT_EQ(status(), "desc (x)       Found item  =   2");
    w->showSearch({}, ui::Rgb{0, 128, 0}, "none", true);
    EXPECT_EQ(status(), "none       Found item  =   0");
    EXPECT_EQ(list1().size(), 2u);
    EXPECT_EQ(listColor(), (ui::Rgb{255, 0, 0}));
    // A search without a colour of its own keeps the notice's red.
    w->showSearch({2}, std::nullopt, "next", false);
    EXPECT_EQ(listColor(), (ui::Rgb{255, 0, 0}));
}

// A long typed text must not push the count off the one-line status: the longest quoted
// text is cut, the fixed words and the count never.
TEST(StatusLine, ALongQuotedTextIsCutNeverTheCount) {
    using ui::FormVadem717;
    const std::string count = "       Found item  =   7";
    const std::string x100(100, 'x'), y60(60, 'y'), arabic100 = [] {
        std::string a;
        for (int i = 0; i < 100; ++i)
            a += "ب";
        return a;
    }();
    struct Case {
        std::string description, expected;
    };
    const std::vector<Case> cases = {
        // Short enough: unchanged.
        {"All drugs which its price  =  (48.25", "All drugs which its price  =  (48.25"},
        // Quoted to the end of the description (the price search has no ")").
        {"All drugs which its price  =  (" + x100,
         "All drugs which its price  =  (" + std::string(72, 'x') + "..."},
        // A form's name after the typed text stays.
        {"Trade Name contains letters (" + x100 + ")  - Search In  (All Forms)",
         "Trade Name contains letters (" + std::string(47, 'x') + "...)  - Search In  (All Forms)"},
        // Two long texts: the longer gives way first, then the other.
        {"Generic Name contains letters (" + x100 + ")  , (" + y60 + ")",
         "Generic Name contains letters (" + std::string(8, 'x') + "...)  , (" +
             std::string(54, 'y') + "...)"},
        // Characters, not bytes: an Arabic text is cut between letters.
        {"Company (" + arabic100 + ")", "Company (" + arabic100.substr(0, 2 * 93) + "...)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        const std::string fitted = FormVadem717::fitStatus(c.description, count);
        EXPECT_EQ(fitted, c.expected + count);
        EXPECT_LE(utf8::length(fitted), FormVadem717::kStatusChars);
    }
}

TEST_F(ResultListTest, ClearFormEmptiesBoxesInOrderEachRunningItsHandler) {
    load({});
    std::vector<std::string> order;
    std::vector<ui::TextBox*> boxes = {
        w->Text1,        w->Text2,          w->Text3,        w->Text4,        w->Text5,
        w->Text7,        w->TextPriceTrade, w->TextGenEX1,   w->TextGenEX2,   w->TextGenEX3,
        w->TextTradeEX1, w->TextTradeEX2,   w->TextTradeEX3, w->TextCoSearch, w->TextID,
        w->Text6,        w->Text8,          w->Text9};
    for (auto* b : boxes) {
        b->onChange = nullptr;
        b->setText("x");
        b->onChange = [&order, b, this] {
            // Each handler runs nested, before the next box is emptied; the status line
            // is wiped only after the boxes of steps 1 to 6.
            order.push_back(b->name() + (status().empty() ? "" : "+status"));
        };
    }
    w->setStatus("before");
    w->Text5->setText("");  // an empty box stays untouched and runs nothing
    order.clear();
    w->QQClearForm();
    EXPECT_EQ(order, (std::vector<std::string>{
                         "Text1+status", "Text2+status", "Text3+status", "Text4+status",
                         "Text7+status", "TextPriceTrade+status", "TextGenEX1+status",
                         "TextGenEX2+status", "TextGenEX3+status", "TextTradeEX1+status",
                         "TextTradeEX2+status", "TextTradeEX3+status", "TextCoSearch"}));
    EXPECT_EQ(status(), "");
    for (auto* kept : {w->TextID, w->Text6, w->Text8, w->Text9})
        EXPECT_EQ(kept->text(), "x");
}

TEST_F(ResultListTest, ClearFormWithEveryBoxEmptyOnlyClearsTheStatus) {
    load({{.tx = "Alpha tab"}});
    w->showSearch({1}, ui::Rgb{0, 128, 0}, "desc", true);
    w->QQClearForm();
    EXPECT_EQ(status(), "");
    EXPECT_EQ(list1(), std::vector<std::string>{"Alpha tab"});
}

// What a pharmacist copies and sees on hover reads each entry's own row, never a notice,
// and a cell's own tab or line break cannot shift the spreadsheet's columns.
TEST_F(ResultListTest, ToolTipsAndCopiesReadTheEntrysRow) {
    load({{.tx = "Alpha tab",
           .gx = "Alphacillin",
           .px = "12.50",
           .pak = "20",
           .id = "A1",
           .ut = "tab",
           .cx = "North\tPharma"},
          {.tx = "Beta cap",
           .gx = "Betamol",
           .px = "7",
           .pak = "",
           .id = "B2",
           .ut = "cap",
           .cx = "South\r\nLabs"}});
    w->showSearch({2, 1}, std::nullopt, "d", false);
    EXPECT_EQ(w->List1->entryToolTip(1), "Alphacillin\nPrice: 12.50   Pack: 20 tab\nNorth\tPharma");
    EXPECT_EQ(w->List1->entryToolTip(2), "");

    w->setFocus(w->List1);
    w->userKey({.key = ui::Key::Character, .ctrl = true, .character = "c"});
    EXPECT_EQ(services.clipboard, "") << "nothing selected: nothing copied";
    w->List1->userSelect(0);
    w->userKey({.key = ui::Key::Character, .ctrl = true, .character = "c"});
    EXPECT_EQ(services.clipboard, "Beta cap\tBetamol\t7\tcap\tSouth  Labs\tB2");

    w->copyResultList();
    EXPECT_EQ(services.clipboard,
              "Trade name\tScientific name\tPrice\tPack\tCompany\tRegistration ID\r\n"
              "Beta cap\tBetamol\t7\tcap\tSouth  Labs\tB2\r\n"
              "Alpha tab\tAlphacillin\t12.50\t20 tab\tNorth Pharma\tA1\r\n");
}

TEST_F(ResultListTest, TheListsMenuOffersOnlyWhatThereIsToCopy) {
    load({{.tx = "Alpha tab", .px = "1"}});
    auto enabled = [this] {
        std::vector<bool> on;
        for (const ui::MenuEntry& e : w->List1->contextMenu())
            on.push_back(e.enabled);
        return on;
    };
    w->QQTrySearchRong();  // notices only
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false}));
    w->List1->userSelect(0);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false}));
    w->showSearch({1}, std::nullopt, "d", false);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, true}));
    w->List1->userSelect(0);
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true}));
    w->List1->contextMenu()[1].choose();
    EXPECT_EQ(services.clipboard.substr(services.clipboard.find('\n') + 1),
              "Alpha tab\t\t1\t\t\t\r\n");
}

}  // namespace
}  // namespace vadem::testing
