#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "search/AlternativeScans.h"
#include "support/Fixture.h"

namespace vadem::testing {
namespace {

constexpr ui::Rgb kOrange{255, 128, 0};
constexpr ui::Rgb kGreen{0, 128, 0};
constexpr ui::Rgb kRed{255, 0, 0};
const std::string kChooseFirst = "من فضلك اختر دواء من القائمة اعلاه اولا لتحصل علي بديله التجاري";

// One substance under many trade names, and the near misses the buttons must leave out.
const std::vector<Product> kRegister = {
    {.tx = "Amoxil 500 cap", .gx = "amoxicillin", .cx = "NILE"},                     // 1
    {.tx = "Captab 250 tab", .gx = "amoxicillin", .cx = "DELTA"},                    // 2
    {.tx = "Amoxil susp", .gx = "amoxicillin", .cx = "NILE"},                        // 3
    {.tx = "Amoxil 1g vial amp", .gx = "amoxicillin", .cx = "NILE"},                 // 4
    {.tx = "Champion drop", .gx = "amoxicillin", .cx = "DELTA"},                     // 5
    {.tx = "Amoxil TAB", .gx = "Amoxicillin", .cx = "NILE"},                         // 6
    {.tx = "Amoxil 250 tab", .gx = "amoxicillin ", .cx = "NILE"},                    // 7
    {.tx = "Augmentin 1g tab", .gx = "amoxicillin+clavulanic acid", .cx = "DELTA"},  // 8
    {.tx = "Amoxil sodium inj", .gx = "amoxicillin sodium", .cx = "NILE"},           // 9
    {.tx = "Flagyl 500 tab", .gx = "metronidazole", .cx = "DELTA"},                  // 10
    {.tx = "Amoxil supp", .gx = "amoxicillin", .cx = "NILE"},                        // 11
    {.tx = "Moxi gel cream", .gx = "amoxicillin", .cx = "DELTA"},                    // 12
    {.tx = "Moxi inhaler", .gx = "amoxicillin", .cx = "DELTA"},                      // 13
    {.tx = "Moxi syrup", .gx = "amoxicillin", .cx = "DELTA"},                        // 14
    {.tx = "Nameless co", .gx = "amoxicillin"},                                      // 15
};

class AlternativesTest : public MainWindowTest {
protected:
    void SetUp() override { load(kRegister); }

    // Shows a product in the detail panel as a click on the result list does.
    void show(int row) {
        w->listRows({row});
        w->List1->userSelect(0);
    }
    void group(int k) { w->CMDBadil[static_cast<std::size_t>(k)]->userClick(); }
    void pickForm(const std::string& form) {
        const auto& items = w->ComboForms->items();
        w->ComboForms->userPick(
            static_cast<int>(std::find(items.begin(), items.end(), form) - items.begin()));
    }
    std::string formGroupStatus(const std::string& form, int count) const {
        return "All drugs which its Generic Name is (" + w->LLLGen->caption() +
               ")  - Search In  (" + form + ")       Found item  =   " + std::to_string(count);
    }
};

TEST_F(AlternativesTest, OpeningNeedsAShownProduct) {
    w->Label2->userClick();
    EXPECT_TRUE(services.messages.empty());
    EXPECT_FALSE(w->PPPPadil->visible());

    w->Command4->userMouseDown();
    EXPECT_EQ(services.messages, std::vector<std::string>{kChooseFirst});
    EXPECT_FALSE(w->PPPPadil->visible());
    // Pressing Command4 is what opens; its click (the keyboard) does nothing.
    w->Command4->userClick();
    EXPECT_EQ(services.messages.size(), 1u);
}

TEST_F(AlternativesTest, OpeningTakesOverTheShownNameAndLeavesTheResultAlone) {
    show(1);
    w->setStatus("earlier search");
    w->Text6->setText("zz");
    const auto listBefore = list1();
    const auto statusBefore = status();

    w->Label2->userClick();
    EXPECT_TRUE(w->PPPPadil->visible());
    EXPECT_EQ(w->Label29->caption(), "amoxicillin");
    EXPECT_EQ(w->PPPPadil->left(), 5000);
    EXPECT_EQ(w->PPPPadil->top(), 1000);
    EXPECT_EQ(list1(), listBefore);
    EXPECT_EQ(status(), statusBefore);
    EXPECT_EQ(w->Text6->text(), "zz");
    EXPECT_TRUE(services.messages.empty());

    // Opening the open panel again takes over the product shown now.
    show(10);
    EXPECT_EQ(w->Label29->caption(), "amoxicillin");
    w->Command4->userMouseDown();
    EXPECT_EQ(w->Label29->caption(), "metronidazole");

    // The panel lies over the result list, under the intro, finder and statistics panels.
    const auto& order = w->controls();
    auto at = [&](const ui::Control* c) { return std::find(order.begin(), order.end(), c); };
    EXPECT_LT(at(w->PPPPadil), at(w->List1));
    EXPECT_LT(at(w->PPPPadil), at(w->Picture5));
    EXPECT_GT(at(w->PPPPadil), at(w->PPPMSG));
    EXPECT_GT(at(w->PPPPadil), at(w->Picture13));
    EXPECT_GT(at(w->PPPPadil), at(w->PPPCounting));
}

TEST_F(AlternativesTest, EachFormGroupListsExactNamesOncePerMatchingWord) {
    struct Case {
        int group;
        std::vector<int> rows;
    };
    // Row 2 holds "cap" and "tab", row 4 "vial" and "amp", row 12 "gel" and "cream": twice.
    // "amp" inside "Champion" counts. Rows 6 and 7 differ only in case or a trailing blank,
    // rows 8 and 9 by another ingredient or a salt: never listed.
    const std::vector<Case> cases = {
        {0, {1, 2, 3, 4, 5, 11, 12, 13, 14, 15}},
        {1, {1, 2, 2}},
        {2, {12, 12}},
        {3, {11}},
        {4, {4, 4, 5}},
        {5, {3, 14}},
        {6, {5}},
        {7, {13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("group " + std::to_string(c.group));
        show(1);
        w->Label2->userClick();
        group(c.group);
        EXPECT_EQ(list1Rows(), c.rows);
        EXPECT_EQ(listColor(), kOrange);
        EXPECT_EQ(status(), formGroupStatus("All Forms", static_cast<int>(c.rows.size())));
        EXPECT_FALSE(w->PPPPadil->visible());
        // The pure scan agrees with what the window lists.
        EXPECT_EQ(search::formGroupRows(w->index(), c.group, "amoxicillin"), c.rows);
    }
}

TEST_F(AlternativesTest, FormGroupClearsTheSearchBoxesButKeepsTheChosenForm) {
    w->Text6->setText("x");
    w->Text1->setText("amox");
    pickForm("tab");
    // A search box whose emptying would change the form: the chosen form must survive.
    auto text1Change = w->Text1->onChange;
    w->Text1->onChange = [&] {
        if (text1Change) text1Change();
        w->ComboForms->select(0);
    };
    show(1);
    w->Label2->userClick();
    group(6);
    EXPECT_EQ(list1Rows(), std::vector<int>{5});
    EXPECT_EQ(w->ComboForms->text(), "tab");
    EXPECT_EQ(status(), formGroupStatus("tab", 1));
    EXPECT_EQ(w->Text1->text(), "");
    EXPECT_EQ(w->Text6->text(), "x");
}

TEST_F(AlternativesTest, FormGroupZeroChoosesAllFormsAndTheRestKeepTheChoice) {
    show(1);
    pickForm("cap");
    w->Label2->userClick();
    group(1);
    EXPECT_EQ(w->ComboForms->text(), "cap");
    EXPECT_EQ(status(), formGroupStatus("cap", 3));
    w->Label2->userClick();
    group(0);
    EXPECT_EQ(w->ComboForms->text(), "All Forms");
    EXPECT_EQ(status(), formGroupStatus("All Forms", 10));
}

TEST_F(AlternativesTest, FormGroupWithoutMatchEndsInTheNotice) {
    show(10);
    w->Label2->userClick();
    group(3);
    EXPECT_EQ(list1(), (std::vector<std::string>{std::string(ui::FormVadem717::kNoticeEnglish),
                                                 std::string(ui::FormVadem717::kNoticeArabic)}));
    EXPECT_EQ(listColor(), kRed);
    EXPECT_EQ(status(), formGroupStatus("All Forms", 0));
}

TEST_F(AlternativesTest, FormGroupDoesNothingWithoutACompany) {
    show(15);
    w->Label2->userClick();
    w->setStatus("before");
    w->Text1->setText("moxi");
    const auto listBefore = list1();
    group(0);
    EXPECT_TRUE(w->PPPPadil->visible());
    EXPECT_EQ(list1(), listBefore);
    EXPECT_EQ(w->Text1->text(), "moxi");
    EXPECT_EQ(w->ComboForms->text(), "All Forms");
}

TEST_F(AlternativesTest, ButtonsFollowTheShownProductWhileLettersKeepTheTakenOverName) {
    show(1);
    w->Label2->userClick();
    // Another product is selected on the list's visible part while the panel is open.
    show(10);
    EXPECT_EQ(w->Label29->caption(), "amoxicillin");
    w->Text6->userType("t");
    const std::vector<int> lettered = list1Rows();
    EXPECT_NE(std::find(lettered.begin(), lettered.end(), 2), lettered.end());
    group(0);
    EXPECT_EQ(list1Rows(), std::vector<int>{10});
    EXPECT_EQ(status(), formGroupStatus("All Forms", 1));
}

TEST_F(AlternativesTest, EmptyScientificNameListsEveryRowWithoutOne) {
    put(16, {.tx = "Unnamed", .gx = "", .cx = "NILE"});
    w = std::make_unique<ui::FormVadem717>(services, table);
    ASSERT_TRUE(w->Load([] { return Result<void>(); }));
    // Only possible by selecting it while the panel is open: Label2 ignores it.
    show(1);
    w->Label2->userClick();
    show(16);
    group(0);
    // Every row of the register whose scientific name is empty, products or not.
    EXPECT_EQ(w->List1->count(), kRowCount - 15);
    EXPECT_EQ(list1Rows().front(), 16);
    EXPECT_EQ(list1().back(), "");
}

TEST_F(AlternativesTest, LettersNarrowByContainedScientificName) {
    show(1);
    w->Label2->userClick();
    w->Text1->setText("amox");
    pickForm("cap");
    struct Case {
        std::string letters;
        std::vector<int> rows;
    };
    // Case and trailing blank (6, 7), a combination (8) and a salt (9) are found here.
    const std::vector<Case> cases = {
        {"tab", {2, 6, 7, 8}},
        {"INJ", {9}},
        {"x", {1, 3, 4, 6, 7, 9, 11, 12, 13, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        w->Text6->userReplace(c.letters);
        EXPECT_EQ(list1Rows(), c.rows);
        EXPECT_EQ(listColor(), kGreen);
        EXPECT_EQ(status(),
                  "All drugs which its Generic Name contains letters    (amoxicillin)    "
                  "and Trade name contains     (" +
                      c.letters + ")       Found item  =   " + std::to_string(c.rows.size()));
    }
    // Neither QQClearForm nor the form choice take part; the panel stays open.
    EXPECT_EQ(w->Text1->text(), "amox");
    EXPECT_EQ(w->ComboForms->text(), "cap");
    EXPECT_TRUE(w->PPPPadil->visible());

    w->Text6->userReplace("zzz");
    EXPECT_EQ(list1().size(), 2u);
    EXPECT_EQ(listColor(), kRed);
    EXPECT_TRUE(status().ends_with("(zzz)       Found item  =   0"));

    // Deleting the last letter empties the list (notice included) and the status line.
    w->Text6->userReplace("z");
    w->Text6->userBackspace(1);
    EXPECT_TRUE(list1().empty());
    EXPECT_EQ(status(), "");
}

TEST_F(AlternativesTest, PromptFocusesTheLettersOnceAndCancelKeepsTheResult) {
    show(1);
    w->Label2->userClick();
    w->Command3->userClick();
    EXPECT_EQ(w->focus(), w->Text6);
    EXPECT_FALSE(w->Command3->enabled());

    // Disabled for good: closing and reopening does not bring it back.
    w->Command2->userClick();
    w->Label2->userClick();
    EXPECT_FALSE(w->Command3->enabled());
    w->setFocus(w->Text1);
    w->Command3->userClick();
    EXPECT_NE(w->focus(), w->Text6);
    // Text6 can still be clicked into directly.
    w->Text6->userClick();
    EXPECT_EQ(w->focus(), w->Text6);

    w->Text6->userType("tab");
    const auto listBefore = list1();
    const auto statusBefore = status();
    w->Command2->userClick();
    EXPECT_FALSE(w->PPPPadil->visible());
    EXPECT_EQ(list1(), listBefore);
    EXPECT_EQ(status(), statusBefore);
    EXPECT_EQ(w->Text6->text(), "tab");

    // Reopening does not run the letters again; the next change does.
    w->listRows({});
    w->Label2->userClick();
    EXPECT_TRUE(list1().empty());
}

}  // namespace
}  // namespace vadem::testing
