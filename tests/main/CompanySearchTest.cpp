/*
 * Checks the company search box (TextCoSearch), the registration-id box (TextID), the company list
 * List2 and the two shown-company buttons Label7 and Label21 of the main window. SetUp loads six
 * products, and every test refers to them by their 1-based row in load order. Each test drives the
 * window as a user would, with typing, replacing, clicking and picking, then reads back List1's
 * rows and texts, its colour, the status line and the LLL detail captions. The window keeps state
 * from one action to the next, so the order of actions inside a test is part of what it checks:
 * the list colour after a notice and the product the panel shows are two examples.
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

// Colour List1 is expected to take after a company search, and after an id search that follows one
// without a notice.
constexpr ui::Rgb kCompanyColor{232, 125, 247};
// Colour of the two-line unregistered-drug notice, and of id results that come after it.
constexpr ui::Rgb kRed{255, 0, 0};

class CompanySearchTest : public MainWindowTest {
protected:
    void SetUp() override {
        // The rows are built for edge cases. Row 3's id holds "R" only after its start, row 4 has
        // no trade name, row 5 has no id and a company with a trailing blank, and row 2's company
        // differs from PHARCO only in letter case and a suffix.
        load({
            {.tx = "Alpha tab", .px = "7", .colx = "EIPICO", .id = "R-100", .cx = "PHARCO"},
            {.tx = "Beta cap", .colx = "", .id = "r-200", .cx = "pharco egypt"},
            {.tx = "Gamma", .colx = "PHARCO", .id = "X-R-1", .cx = "Amoun"},
            {.tx = "", .id = "R-9", .cx = "PHARCO"},  // a company search lists it, empty
            {.tx = "Alpha tab", .id = "", .cx = "PHARCO "},
            {.tx = "Delta", .colx = "", .id = "D-1", .cx = "EIPICO"},
        });
    }
    // Position of form in ComboForms' items, found with std::find; a form not in the list gives
    // the item count.
    int formIndex(std::string_view form) const {
        const auto& items = w->ComboForms->items();
        return static_cast<int>(std::find(items.begin(), items.end(), form) - items.begin());
    }
};

TEST_F(CompanySearchTest, CompanyPartListsMatchesAndShowsTheFirst) {
    // Company matching ignores letter case. "ph" hits PHARCO (rows 1 and 4), "pharco egypt" (2)
    // and "PHARCO " (5), but not Amoun (3) or EIPICO (6).
    w->TextCoSearch->userType("ph");
    EXPECT_EQ(list1Rows(), (RowList{1, 2, 4, 5}));
    // Row 4 has an empty trade name, and it is still listed, as an empty entry.
    EXPECT_EQ(list1(), (Texts{"Alpha tab", "Beta cap", "", "Alpha tab"}));
    EXPECT_EQ(listColor(), kCompanyColor);
    EXPECT_EQ(
        status(),
        "All drugs Produced by company its name contains letter    (ph)       Found item  =   4");
    // The first entry is selected, so the panel shows row 1's company and id.
    EXPECT_EQ(w->List1->selected(), 0);
    EXPECT_EQ(w->LLLCo->caption(), "PHARCO");
    EXPECT_EQ(w->LLLRegID->caption(), "R-100");

    // One letter is enough.
    w->TextCoSearch->userReplace("E");
    // "E" matches "pharco egypt" and "EIPICO"; row 2 comes first, so its company fills the panel.
    EXPECT_EQ(list1Rows(), (RowList{2, 6}));
    EXPECT_EQ(w->LLLCo->caption(), "pharco egypt");
}

TEST_F(CompanySearchTest, CompanyPartWithoutMatchOrTextShowsNoNotice) {
    w->TextCoSearch->userType("ph");
    w->TextCoSearch->userReplace("zz");
    // Unlike the id search, a company search that finds nothing lists no notice lines.
    EXPECT_TRUE(list1().empty());
    EXPECT_EQ(
        status(),
        "All drugs Produced by company its name contains letter    (zz)       Found item  =   0");
    EXPECT_EQ(w->LLLCo->caption(), "PHARCO");  // the panel keeps the last product shown

    w->TextCoSearch->userType("e");  // "zze"
    // Emptying the box does not run a new search: the status still names "zze" with a count of 0.
    w->TextCoSearch->userReplace("");
    EXPECT_TRUE(list1().empty());
    EXPECT_EQ(status(),
              "All drugs Produced by company its name contains letter    (zze)       "
              "Found item  =   0");
}

TEST_F(CompanySearchTest, EnteringCompanyOrIdBoxResetsTheFormFilter) {
    // The same check runs for both boxes. Each pass first picks "tab", so a reset left over from
    // the previous box cannot pass the test; name() tells which box failed.
    for (ui::TextBox* box : {w->TextCoSearch, w->TextID}) {
        w->ComboForms->userPick(formIndex("tab"));
        ASSERT_EQ(w->ComboForms->text(), "tab");
        w->setFocus(box);
        EXPECT_EQ(w->ComboForms->text(), "All Forms") << box->name();
    }
}

TEST_F(CompanySearchTest, ClickIntoEmptyCompanyBoxClearsTheForm) {
    w->Text3->setText("7");
    w->TextCoSearch->setText("ph");
    // Kept so the test can show that a click into a box holding text changes nothing.
    const std::string before = status();
    w->TextCoSearch->userClick();  // holds text: nothing
    EXPECT_EQ(w->Text3->text(), "7");
    EXPECT_EQ(status(), before);

    w->TextID->setText("R");
    // With the box emptied, the next click counts as a click into an empty box and resets the
    // form.
    w->TextCoSearch->userReplace("");
    w->TextCoSearch->userClick();
    // The reset empties the price box and the status.
    EXPECT_EQ(w->Text3->text(), "");
    EXPECT_EQ(status(), "");
    EXPECT_EQ(w->TextID->text(), "R");  // the reset leaves the registration id
}

// Id matching is a case-insensitive test on the start of the id. With "" every row that has an id
// matches, which is all but row 5.
TEST_F(CompanySearchTest, RegistrationIdBeginsWithIgnoringCase) {
    struct Case {
        std::string typed;
        RowList rows;
    };
    const Case cases[] = {
        {"r-", {1, 2, 4}},  // "X-R-1" holds it, but not at its start
        {"R-1", {1}},
        {"x", {3}},
        {"", {1, 2, 3, 4, 6}},  // every row with an id
    };
    for (const Case& c : cases) {
        // Setting "?" first makes each case's text a change, even ""; the "previous" status shows
        // that the id search empties the status.
        w->TextID->setText("?");
        w->setStatus("previous");
        w->TextID->setText(c.typed);
        EXPECT_EQ(list1Rows(), c.rows) << c.typed;
        // An id search never writes a status line, whether it finds rows or not.
        EXPECT_EQ(status(), "") << c.typed;
    }
}

TEST_F(CompanySearchTest, RegistrationIdKeepsTheListColourAndGivesTheNotice) {
    // A company search first, so List1 carries the company colour before the id search runs.
    w->TextCoSearch->setText("ph");
    w->TextID->setText("R");
    EXPECT_EQ(listColor(), kCompanyColor);
    // No id starts with "Q", so List1 shows the two notice lines in red and the status stays
    // empty.
    w->TextID->setText("Q");
    EXPECT_EQ(list1(), (Texts{"You try to search about unregistered drug",
                              "انت تحاول البحث عن دواء غير مسجل"}));
    EXPECT_EQ(listColor(), kRed);
    EXPECT_EQ(status(), "");
    // After the notice the results come in red.
    w->TextID->setText("D");
    // Only D-1 starts with "D"; the red from the notice stays on the new results.
    EXPECT_EQ(list1Rows(), (RowList{6}));
    EXPECT_EQ(listColor(), kRed);
}

TEST_F(CompanySearchTest, CompanyListOpensLargeAndAKeyboardChoiceListsThatCompany) {
    // Two spellings of one company, with a different product between them, to show exact matching
    // by spelling.
    put(7, {.tx = "Klacid", .cx = "ABBOTT LABORATORIES UK"});
    put(8, {.tx = "Other", .cx = "abbott laboratories uk"});
    put(9, {.tx = "Klacid XL", .cx = "ABBOTT LABORATORIES UK"});
    // The window is rebuilt over the same services and table so that its company list includes the
    // rows just put; Load gets a loader that only reports success.
    w = std::make_unique<ui::FormVadem717>(services, table);
    ASSERT_TRUE(w->Load([] { return Result<void>(); }));
    int abbott = 0;
    // Linear search for the upper-case spelling in List2; the assert stops the test if it is
    // missing.
    while (abbott < w->List2->count() && w->List2->text(abbott) != "ABBOTT LABORATORIES UK")
        ++abbott;
    ASSERT_LT(abbott, w->List2->count());

    EXPECT_FALSE(w->List2->visible());
    // A form is picked first so the test can show that opening the company list resets the form
    // filter.
    w->ComboForms->userPick(formIndex("cap"));
    w->Label19->userClick();
    EXPECT_TRUE(w->List2->visible());
    // The list opens at this large rectangle.
    EXPECT_EQ(w->List2->rect(), (ui::Rect{75, 1275, 10780, 7080}));
    EXPECT_EQ(w->ComboForms->text(), "All Forms");

    w->List2->userSelect(abbott);  // the first arrow key that moves the selection
    EXPECT_FALSE(w->List2->visible());
    // Exact match on the chosen spelling: rows 7 and 9, not row 8. The status drops the "contains
    // letter" wording.
    EXPECT_EQ(list1Rows(), (RowList{7, 9}));
    EXPECT_EQ(listColor(), kCompanyColor);
    EXPECT_EQ(status(), "All drugs Produced by (ABBOTT LABORATORIES UK)       Found item  =   2");

    // Another spelling is an entry of its own and lists only its rows. The list keeps its
    // large place.
    w->Label19->userClick();
    EXPECT_EQ(w->List2->rect(), (ui::Rect{75, 1275, 10780, 7080}));
    // The lower-case spelling is a separate entry, listed right after the upper-case one.
    ASSERT_EQ(w->List2->text(abbott + 1), "abbott laboratories uk");
    w->List2->userSelect(abbott + 1);
    EXPECT_EQ(list1Rows(), (RowList{8}));
    EXPECT_EQ(status(), "All drugs Produced by (abbott laboratories uk)       Found item  =   1");
}

// Label7 lists rows whose company (cx) equals the shown product's company, and Label21 does the
// same for its second company (colx), both with case and trailing blanks counted.
TEST_F(CompanySearchTest, ShownCompanyButtonsListTheirOwnColumnExactly) {
    // Nothing shown yet: both buttons do nothing.
    w->setStatus("before");
    w->Label7->userClick();
    w->Label21->userClick();
    EXPECT_EQ(status(), "before");
    EXPECT_TRUE(list1().empty());

    // "pharco" matches rows 1, 2, 4 and 5, and selects the first, row 1.
    w->TextCoSearch->setText("pharco");  // shows row 1: PHARCO, second company EIPICO
    w->Label7->userClick();
    EXPECT_EQ(list1Rows(), (RowList{1, 4}));  // not "pharco egypt", not "PHARCO "
    EXPECT_EQ(status(), "All drugs Produced by (PHARCO)       Found item  =   2");
    EXPECT_EQ(listColor(), kCompanyColor);

    w->Label21->userClick();
    EXPECT_EQ(list1Rows(), (RowList{1}));  // COLX only: row 6 has EIPICO as its company
    EXPECT_EQ(status(), "All drugs Produced by (EIPICO)       Found item  =   1");

    // Row 2 has an empty colx, so Label21 does nothing; the list and status stay those of the
    // "egypt" search.
    w->TextCoSearch->setText("egypt");  // shows row 2, without a second company
    w->Label21->userClick();
    EXPECT_EQ(list1Rows(), (RowList{2}));
    EXPECT_EQ(status(),
              "All drugs Produced by company its name contains letter    (egypt)       "
              "Found item  =   1");
}

}  // namespace
}  // namespace vadem::testing
