/*
 * Checks the price-range search: a middle price typed in Text8, a span picked or typed in Combo2
 * and letters in Text9 together decide which loaded products List1 shows, in what colour, and what
 * the status line says. Every test starts from the ten products in SetUp, whose prices sit on and
 * just past the edges of 5 to 9, so inclusion at each bound is visible. The helpers pick a span by
 * its text and build the expected status text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/Fixture.h"

namespace vadem::testing {
namespace {

using RowList = std::vector<int>;

constexpr ui::Rgb kRangeColor{255, 128, 128};
constexpr ui::Rgb kRed{255, 0, 0};

class PriceRangeTest : public MainWindowTest {
protected:
    void SetUp() override {
        // list1Rows gives 1-based positions in this list; with middle 7 and span 2.00 the range is
        // 5 to 9, and rows 1 and 5 sit on its bounds while rows 2 and 6 sit just outside.
        load({
            {.tx = "Low edge", .px = "5"},       // 1
            {.tx = "Below", .px = "4.99"},       // 2
            {.tx = "Mid tab", .px = "7"},        // 3
            {.tx = "", .px = "7"},               // 4: no trade name, never listed
            {.tx = "High edge PA", .px = "9"},   // 5
            {.tx = "Above", .px = "9.01"},       // 6
            {.tx = "Pain relief", .px = "8.5"},  // 7
            {.tx = "Mid cap", .px = "7.00"},     // 8
            {.tx = "Tiny", .px = "0.8"},         // 9
            {.tx = "Tinier", .px = "0.6"},       // 10
        });
    }
    // The index is the position of the exact item text; a span the combo lacks gives items.size(),
    // one past the last item, so callers pass only listed spans.
    void pickSpan(std::string_view span) {
        const auto& items = w->Combo2->items();
        w->Combo2->userPick(
            static_cast<int>(std::find(items.begin(), items.end(), span) - items.begin()));
    }
    // The range search's description ends after the middle price, so the expected text has only
    // the opening parenthesis before the count.
    static std::string rangeStatus(const std::string& middle, int n) {
        return "All drugs which its price  =  (" + middle +
               "       Found item  =   " + std::to_string(n);
    }
};

// The form is set to "tab", yet row 8 "Mid cap" is still listed: the range search ignores the form
// list.
TEST_F(PriceRangeTest, MiddlePriceAloneListsThatPriceInEveryForm) {
    const auto& forms = w->ComboForms->items();
    w->ComboForms->userPick(
        static_cast<int>(std::find(forms.begin(), forms.end(), "tab") - forms.begin()));
    w->Text8->userType("7");
    EXPECT_EQ(list1Rows(), (RowList{3, 8}));
    EXPECT_EQ(listColor(), kRangeColor);
    EXPECT_EQ(status(), rangeStatus("7", 2));  // no closing parenthesis
    w->Text8->userType("7");
    // These two entries are the red notice lines shown when nothing matches, not products.
    EXPECT_EQ(list1().size(), 2u);
    EXPECT_EQ(listColor(), kRed);
    EXPECT_EQ(status(), rangeStatus("77", 0));
}

TEST_F(PriceRangeTest, SpanAndLettersNarrowAndWidenTheRange) {
    w->Text8->userType("7");
    pickSpan("2.00");
    EXPECT_EQ(list1Rows(), (RowList{1, 3, 5, 7, 8}));  // 5 and 9 included, 4.99 and 9.01 not
    EXPECT_EQ(listColor(), kRangeColor);
    EXPECT_EQ(status(), rangeStatus("7", 5));

    // "pa" matches "High edge PA" and "Pain relief" in either letter case, leaving rows 5 and 7 of
    // the 5 to 9 range.
    w->Text9->userType("pa");
    EXPECT_EQ(list1Rows(), (RowList{5, 7}));
    EXPECT_EQ(status(), rangeStatus("7", 2));

    pickSpan("2.00");  // picking again lists the whole range, letters or not
    EXPECT_EQ(list1Rows(), (RowList{1, 3, 5, 7, 8}));

    pickSpan("0.00");  // the same list as the middle price alone
    EXPECT_EQ(list1Rows(), (RowList{3, 8}));

    // A typed span runs nothing by itself; the next change of the letters uses it.
    w->Combo2->userReplace("1.5");
    EXPECT_EQ(list1Rows(), (RowList{3, 8}));
    w->Text9->userBackspace(1);
    EXPECT_EQ(list1Rows(), (RowList{7, 8}));  // 5.5 to 8.5 with "p": 8.5 itself included
    pickSpan("0.25");                         // a later pick replaces the typed span
    EXPECT_EQ(list1Rows(), (RowList{3, 8}));
}

// A span of -1 makes the lower bound 8 and the upper bound 6, so no price fits and the notice
// appears.
TEST_F(PriceRangeTest, NegativeSpanFindsNothing) {
    w->Text8->userType("7");
    w->Combo2->userReplace("-1");
    w->Text9->userType("m");
    EXPECT_EQ(list1().size(), 2u);
    EXPECT_EQ(listColor(), kRed);
    EXPECT_EQ(status(), rangeStatus("7", 0));
}

TEST_F(PriceRangeTest, BoundsAreComparedWithoutTolerance) {
    // 0.7 - 0.1 is 0.6 in doubles, 0.7 + 0.1 falls just below 0.8.
    w->Text8->userType("0.7");
    w->Combo2->userReplace("0.1");
    w->Text9->userType("t");
    EXPECT_EQ(list1Rows(), (RowList{10}));
}

// Emptying the middle price empties the list but leaves the last status; after that, neither a
// span pick nor letters list anything, even with a price in Text3.
TEST_F(PriceRangeTest, EmptyMiddlePriceOnlyEmptiesTheList) {
    w->Text8->userType("7");
    w->Text8->userBackspace(1);
    EXPECT_TRUE(list1().empty());
    EXPECT_EQ(status(), rangeStatus("7", 2));
    w->Text3->setText("5");
    const std::string before = status();
    pickSpan("2.00");
    EXPECT_TRUE(list1().empty());  // no notice either
    EXPECT_EQ(status(), before);
    w->Text9->userType("a");
    EXPECT_TRUE(list1().empty());
    EXPECT_EQ(status(), before);
}

// Text3 holds 7 each time, so a status starting "(9" shows that the range search ran with Text8's
// middle price and not a price search on Text3.
TEST_F(PriceRangeTest, EveryRangeHandlerEmptiesThePriceAndNameBox) {
    const std::vector<std::pair<std::string, std::function<void()>>> handlers = {
        {"Text8", [this] { w->Text8->userType("9"); }},
        {"Combo2", [this] { pickSpan("1.00"); }},
        {"Text9", [this] { w->Text9->userType("e"); }},
    };
    for (const auto& [name, run] : handlers) {
        SCOPED_TRACE(name);
        w->Text3->setText("7");
        w->TextPriceTrade->setText("mid");
        run();
        EXPECT_EQ(w->TextPriceTrade->text(), "");
        EXPECT_EQ(status().rfind("All drugs which its price  =  (9", 0), 0u) << status();
    }
}

}  // namespace
}  // namespace vadem::testing
