#include <gtest/gtest.h>

#include "support/Fixture.h"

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

}  // namespace
}  // namespace vadem::testing
