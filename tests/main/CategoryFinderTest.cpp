/*
 * Tests of the main window's category, year and finder searches over small registers loaded
 * through the fixture. CategoryTest loads six dated rows, one without a trade name and one whose
 * licence alone names hospitals. FinderTest loads seven trade names and opens the finder in SetUp,
 * after setting a status line and list colour that the finder must leave as they are. Each case
 * checks the listed rows, the list colour and the status line. The Hospitals cases also count
 * yields to show that the scan runs once per row and gives way to a newer search.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/Fixture.h"

namespace vadem::testing {
namespace {

using Texts = std::vector<std::string>;
using RowList = std::vector<int>;

constexpr ui::Rgb kCategoryColor{250, 90, 126};
constexpr ui::Rgb kYearColor{187, 123, 4};

// Position of `item` among the box's items, or the item count when it is absent, because find then
// returns the end.
int indexOf(const ui::ComboBox& box, std::string_view item) {
    const auto& items = box.items();
    return static_cast<int>(std::find(items.begin(), items.end(), item) - items.begin());
}

class CategoryTest : public MainWindowTest {
protected:
    void SetUp() override {
        load({
            {.tx = "Hospital Pack tab", .rx = "12/03/1995"},          // 1
            {.tx = "Saline HOSPITALS", .rx = "1995"},                 // 2
            {.tx = "Old Cancelled", .rx = "01/01/2001"},              // 3
            {.tx = "", .rx = "1995-07"},                              // 4: dated, no trade name
            {.tx = "hospital cancelled syr", .rx = "19951"},          // 5
            {.tx = "Plain", .rx = "31/12/1996", .lic = "Hospitals"},  // the licence plays no part
        });
    }
    // Picks by the item's text, so the cases do not depend on the order of the combo's items.
    void pickCategory(std::string_view c) { w->Combo1->userPick(indexOf(*w->Combo1, c)); }
};

TEST_F(CategoryTest, CategoriesListByMarkerWordWithoutNotice) {
    struct Case {
        std::string pick;
        RowList rows;
        std::string status;
    };
    // Hospitals and Cancelled match a word in any letter case ("HOSPITALS", "hospital") but never
    // the licence of row 6. All Drugs lists 5 rows and leaves out row 4, whose trade name is
    // empty.
    const Case cases[] = {
        {"Hospitals", {1, 2, 5}, "Drugs Only for hospitals       Found item  =   3"},
        {"Cancelled", {3, 5}, "All drugs which Cancelled by ministry       Found item  =   2"},
        {"All Drugs", {1, 2, 3, 5, 6}, "All Drug Registered       Found item  =   5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick);
        // A foreign colour is set before each pick, so the colour check shows that the pick itself
        // sets kCategoryColor.
        w->List1->setForeColor(ui::Rgb{1, 2, 3});
        pickCategory(c.pick);
        EXPECT_EQ(list1Rows(), c.rows);
        EXPECT_EQ(listColor(), kCategoryColor);
        EXPECT_EQ(status(), c.status);
    }
    EXPECT_EQ(w->focus(), w->Text1);  // "All Drugs" puts the focus into the trade-name box
}

TEST_F(CategoryTest, HospitalsYieldsOncePerRowAndOnlyItYields) {
    pickCategory("Hospitals");
    // The count is kRowCount, the rows of the whole loaded table, not just the six put here. The
    // later picks add none, so the count is unchanged after them.
    EXPECT_EQ(services.yields, kRowCount);
    pickCategory("Cancelled");
    pickCategory("All Drugs");
    w->ComboYear->userPick(0);
    EXPECT_EQ(services.yields, kRowCount);
}

TEST_F(CategoryTest, NoMatchLeavesAnEmptyListWithACountOfZero) {
    table = DrugTable();
    load({{.tx = "Plain", .rx = "2001"}});
    pickCategory("Cancelled");
    EXPECT_TRUE(list1().empty());
    EXPECT_EQ(status(), "All drugs which Cancelled by ministry       Found item  =   0");
    w->ComboYear->userPick(indexOf(*w->ComboYear, "2010"));
    EXPECT_TRUE(list1().empty());
    EXPECT_EQ(status(), "All drugs Regesterd in (2010)       Found item  =   0");
}

TEST_F(CategoryTest, NewerSearchDuringTheHospitalScanStopsIt) {
    // The user types a price while the listing runs: the price search owns the list.
    int yields = 0;
    // The price box changes at the 100th yield and its search takes over the list, so the
    // Hospitals scan stops right there with 100 yields.
    services.onYield = [&] {
        if (++yields == 100) w->Text3->setText("12");
    };
    pickCategory("Hospitals");
    EXPECT_EQ(services.yields, 100);
    EXPECT_EQ(list1().size(), 2u);  // the price search's notice, nothing added to it
    EXPECT_EQ(status(),
              "All drugs which its price  =  (12)  - Search In  (All Forms)       "
              "Found item  =   0");

    // Picked again meanwhile: the inner listing runs to its end and is shown once.
    services.yields = 0;
    yields = 0;
    // A pick made from inside the scan at yield 10 runs its own full scan of kRowCount yields. The
    // outer scan then adds nothing, giving 10 + kRowCount in all.
    services.onYield = [&] {
        if (++yields == 10) pickCategory("Hospitals");
    };
    pickCategory("Hospitals");
    EXPECT_EQ(list1Rows(), (RowList{1, 2, 5}));
    EXPECT_EQ(status(), "Drugs Only for hospitals       Found item  =   3");
    EXPECT_EQ(services.yields, 10 + kRowCount);

    // Input that leaves the list alone lets the scan go on.
    services.yields = 0;
    // Setting the status leaves the list alone, so the scan is not taken to be overtaken.
    services.onYield = [&] { w->setStatus("typing"); };
    pickCategory("Hospitals");
    EXPECT_EQ(services.yields, kRowCount);
    EXPECT_EQ(list1Rows(), (RowList{1, 2, 5}));
    EXPECT_EQ(status(), "Drugs Only for hospitals       Found item  =   3");
}

TEST_F(CategoryTest, YearMatchesTheDateAsTextAndListsEmptyTradeNames) {
    w->ComboYear->userPick(indexOf(*w->ComboYear, "1995"));
    // "1995" is found as text inside "12/03/1995", "1995", "1995-07" and "19951". Row 4 is listed
    // here with its empty name, although All Drugs skips it.
    EXPECT_EQ(list1Rows(), (RowList{1, 2, 4, 5}));
    EXPECT_EQ(list1(),
              (Texts{"Hospital Pack tab", "Saline HOSPITALS", "", "hospital cancelled syr"}));
    EXPECT_EQ(listColor(), kYearColor);
    EXPECT_EQ(status(), "All drugs Regesterd in (1995)       Found item  =   4");
}

class FinderTest : public MainWindowTest {
protected:
    void SetUp() override {
        load({
            {.tx = "Brufen tab"},    // 1
            {.tx = "brufen tab"},    // 2
            {.tx = "Bisolvon syr"},  // 3
            {.tx = "Betadine TAB"},  // 4
            {.tx = ""},              // 5
            {.tx = "Atab"},          // 6
            {.tx = "Bcap"},          // 7
        });
        w->setStatus("previous");
        w->List1->setForeColor(ui::Rgb{1, 2, 3});
        // Command15 opens the finder panel, Picture13, which the tests then check.
        w->Command15->userClick();
    }
    void choose(std::string_view letter, std::string_view form) {
        w->Combo4->userReplace(std::string(letter));
        w->Combo3->userPick(indexOf(*w->Combo3, form));
    }
};

TEST_F(FinderTest, AsOpensThePanelAndFindNeedsBothChoices) {
    EXPECT_TRUE(w->Picture13->visible());
    // An earlier result, row 6 with the status "kept", must survive a Find that lacks a choice.
    w->showSearch({6}, std::nullopt, "kept", false);
    w->Command16->userClick();  // nothing chosen
    w->Combo4->userPick(indexOf(*w->Combo4, "B"));
    w->Command16->userClick();  // no form
    EXPECT_TRUE(w->Picture13->visible());
    EXPECT_EQ(list1Rows(), (RowList{6}));
    EXPECT_EQ(status(), "kept       Found item  =   1");
}

TEST_F(FinderTest, FirstCharacterExactlyAndFormAnywhere) {
    struct Case {
        std::string letter, form;
        RowList rows;
    };
    // "Atab" starts with A but holds no "cap"; "Bcap" starts with B.
    const Case cases[] = {
        {"B", "tab", {1, 4}},  // capital B only; "tab" in any letter case
        {"b", "tab", {2}},     // typed in lower case
        {"Br", "tab", {}},     // two characters match no first character
        {"B", "All Forms", {1, 3, 4, 7}},
        {"A", "cap", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter + " " + c.form);
        w->Command15->userClick();
        choose(c.letter, c.form);
        w->Command16->userClick();
        EXPECT_EQ(list1Rows(), c.rows);
        EXPECT_FALSE(w->Picture13->visible());
        // No status line, colour or notice of its own.
        EXPECT_EQ(status(), "previous");
        EXPECT_EQ(listColor(), (ui::Rgb{1, 2, 3}));
    }
}

}  // namespace
}  // namespace vadem::testing
