/*
 * Checks the exact-price search from Text7 and Text3, its form filter from ComboForms, and the
 * narrowing by letters in TextPriceTrade that builds on Text3's price. Prices are compared as
 * numbers, so "7", "7.00" and "7.0" are one price, while empty or unreadable prices count as 0.
 * The tests also fix the focus moves: entering the name part without a usable price sends the
 * focus back to Text3, and entering Text3 or Text7 empties other boxes. Status lines are compared
 * in full, built by priceStatus.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/Fixture.h"

namespace vadem::testing {
namespace {

using RowList = std::vector<int>;

constexpr ui::Rgb kPriceColor{255, 128, 128};
constexpr ui::Rgb kPriceAndNameColor{128, 128, 0};
constexpr ui::Rgb kRed{255, 0, 0};

class PriceSearchTest : public MainWindowTest {
protected:
    void SetUp() override {
        // Row 10 is found by a search for 12, so the letters after the number are ignored when the
        // price is read.
        load({
            {.tx = "Panadol tab", .px = "7"},          // 1
            {.tx = "Brufen TAB", .px = "7.00"},        // 2
            {.tx = "Cough syr", .px = "7.0"},          // 3
            {.tx = "", .px = "7"},                     // 4: no trade name, never listed
            {.tx = "Panadol extra tab", .px = "7.5"},  // 5
            {.tx = "Pantozol cap", .px = "12"},        // 6
            {.tx = "Zantac", .px = "12.00"},           // 7
            {.tx = "Free sample", .px = ""},           // 8: reads 0
            {.tx = "Gift", .px = "n/a"},               // 9: reads 0
            {.tx = "Spanish tab", .px = "12 LE"},      // 10
        });
    }
    void pickForm(std::string_view form) {
        const auto& items = w->ComboForms->items();
        w->ComboForms->userPick(
            static_cast<int>(std::find(items.begin(), items.end(), form) - items.begin()));
    }
    static std::string priceStatus(const std::string& price, const std::string& form, int n) {
        return "All drugs which its price  =  (" + price + ")  - Search In  (" + form +
               ")       Found item  =   " + std::to_string(n);
    }
};

TEST_F(PriceSearchTest, BothPriceBoxesSearchByValueWithTheFormFilter) {
    struct Case {
        std::string form, typed;
        RowList rows;
    };
    // "abc" reads as 0 and so finds rows 8 and 9, whose prices also read 0; with the "tab" form,
    // "12.0" finds only row 10, because "Pantozol cap" and "Zantac" lack "tab".
    const Case cases[] = {
        {"All Forms", "7", {1, 2, 3}},  // 7, 7.00 and 7.0 are one price
        {"All Forms", "7.", {1, 2, 3}}, {"All Forms", "7.5", {5}}, {"All Forms", "12", {6, 7, 10}},
        {"All Forms", "abc", {8, 9}},  // not a number: price 0
        {"tab", "7", {1, 2}},          // "tab" in any letter case
        {"tab", "12.0", {10}},
    };
    // Both boxes are emptied before each case so that only the typed box holds a price; the whole
    // table runs once for Text7 and once for Text3.
    for (ui::TextBox* box : {w->Text7, w->Text3}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(box->name() + " " + c.form + " " + c.typed);
            w->Text7->setText("");
            w->Text3->setText("");
            pickForm(c.form);
            box->userType(c.typed);
            EXPECT_EQ(list1Rows(), c.rows);
            EXPECT_EQ(listColor(), kPriceColor);
            EXPECT_EQ(status(), priceStatus(c.typed, c.form, static_cast<int>(c.rows.size())));
        }
    }
}

TEST_F(PriceSearchTest, NoMatchGivesTheNoticeAndAnEmptyBoxOnlyEmptiesTheList) {
    // 99 matches nothing, so the list holds only the two red notice lines and the count is 0.
    w->Text7->userType("99");
    EXPECT_EQ(list1().size(), 2u);
    EXPECT_EQ(listColor(), kRed);
    EXPECT_EQ(status(), priceStatus("99", "All Forms", 0));

    // The backspace leaves the box empty: the list is emptied while the status keeps the last
    // search for 7 with its three rows.
    w->Text7->userReplace("7");
    w->Text7->userBackspace(1);
    EXPECT_TRUE(list1().empty());
    EXPECT_EQ(status(), priceStatus("7", "All Forms", 3));
}

TEST_F(PriceSearchTest, FormChoiceRerunsTheTopPriceBoxOnly) {
    w->Text7->userType("7");
    pickForm("tab");
    EXPECT_EQ(list1Rows(), (RowList{1, 2}));
    EXPECT_EQ(status(), priceStatus("7", "tab", 2));

    // Setting Text3 to 12 runs its search with the "tab" form still chosen, finding only row 10;
    // picking "cap" then reruns the empty Text7, which empties the list but leaves that status.
    w->Text7->setText("");
    w->Text3->setText("12");
    pickForm("cap");
    EXPECT_TRUE(list1().empty());
    EXPECT_EQ(status(), priceStatus("12", "tab", 1));
}

// With the "cap" form, 12 lists only row 6, yet "PAN" then finds rows 6 and 10 in any letter case:
// the name part ignores the form.
TEST_F(PriceSearchTest, PriceAndNameNarrowsThePriceOfText3WhateverTheForm) {
    pickForm("cap");
    w->Text3->userType("12");
    EXPECT_EQ(list1Rows(), (RowList{6}));
    w->setFocus(w->TextPriceTrade);
    ASSERT_EQ(w->focus(), w->TextPriceTrade);
    w->TextPriceTrade->userType("PAN");
    EXPECT_EQ(list1Rows(), (RowList{6, 10}));
    EXPECT_EQ(listColor(), kPriceAndNameColor);
    EXPECT_EQ(status(),
              "All drugs which its price  =  (12)  and contain letters  (PAN)       "
              "Found item  =   2");

    // Deleting the letters lists every product of the price again.
    w->TextPriceTrade->userReplace("");
    EXPECT_EQ(list1Rows(), (RowList{6, 7, 10}));
    EXPECT_EQ(status(),
              "All drugs which its price  =  (12)  and contain letters  ()       "
              "Found item  =   3");

    // No name at price 12 contains "zz", so the red notice replaces the list.
    w->TextPriceTrade->userType("zz");
    EXPECT_EQ(list1().size(), 2u);
    EXPECT_EQ(listColor(), kRed);
}

// For Text3 the typed 99 is appended to 12, which is why the expected status reads box->text()
// rather than "99".
TEST_F(PriceSearchTest, EveryPriceChangeEmptiesTheNamePartFirst) {
    for (ui::TextBox* box : {w->Text3, w->Text7}) {
        SCOPED_TRACE(box->name());
        w->Text3->setText("12");
        w->TextPriceTrade->setText("pan");
        box->userType("99");
        EXPECT_EQ(w->TextPriceTrade->text(), "");
        // The price search runs after the emptied name part's search and replaces it.
        EXPECT_EQ(status(), priceStatus(box->text(), "All Forms", 0));
        box->setText("");
    }

    // A price box emptied at once: the list ends empty and the status line keeps what the
    // name part's search wrote, with the price already gone.
    w->Text3->setText("12");
    w->TextPriceTrade->setText("pan");
    w->Text3->userReplace("");
    EXPECT_TRUE(list1().empty());
    EXPECT_EQ(status(),
              "All drugs which its price  =  ()  and contain letters  ()       "
              "Found item  =   2");
}

// Each of these prices counts as no price, being empty or reading as 0, so clicking the name part
// moves the focus to Text3, which empties it and resets the form.
TEST_F(PriceSearchTest, NamePartSendsTheFocusBackWithoutAPrice) {
    for (std::string price : {"", "0", "0.00", "abc"}) {
        SCOPED_TRACE(price);
        pickForm("tab");  // the focus goes to the form list
        w->Text3->setText(price);
        w->TextPriceTrade->userClick();
        EXPECT_EQ(w->focus(), w->Text3);
        EXPECT_EQ(w->Text3->text(), "");
        EXPECT_EQ(w->ComboForms->text(), "All Forms");  // entering Text3 resets the form
    }
    // With a nonzero price in Text3, focusing the name part keeps the focus there and leaves the
    // price as it is.
    w->setFocus(w->Text1);
    w->Text3->setText("12");
    w->setFocus(w->TextPriceTrade);
    EXPECT_EQ(w->focus(), w->TextPriceTrade);
    EXPECT_EQ(w->Text3->text(), "12");
}

// A click on the name part with a price only shows a prompt and leaves the list as it was; a click
// on Text3 empties both price boxes.
TEST_F(PriceSearchTest, ClickPrompts) {
    w->Text3->setText("12");
    w->setFocus(w->TextPriceTrade);
    const auto before = list1Rows();
    w->TextPriceTrade->userClick();
    EXPECT_EQ(status(),
              "Search in all drugs which its price  =  (12) and its name contain entered letters");
    EXPECT_EQ(list1Rows(), before);

    w->Text7->setText("7");
    w->Text3->userClick();
    EXPECT_EQ(w->Text3->text(), "");
    EXPECT_EQ(w->Text7->text(), "");
    EXPECT_EQ(status(), "Search by price");
}

// Entering Text7 empties Text3 and the status only while Text2 is empty; with "pan" in Text2 both
// stay unchanged.
TEST_F(PriceSearchTest, EnteringText7ClearsTheFormOnlyWithoutAScientificName) {
    w->Text3->setText("12");
    w->setFocus(w->Text7);
    EXPECT_EQ(w->Text3->text(), "");
    EXPECT_EQ(status(), "");

    w->setFocus(w->Text1);
    w->Text2->setText("pan");
    w->Text3->setText("12");
    const std::string before = status();
    w->setFocus(w->Text7);
    EXPECT_EQ(w->Text3->text(), "12");
    EXPECT_EQ(status(), before);
}

}  // namespace
}  // namespace vadem::testing
