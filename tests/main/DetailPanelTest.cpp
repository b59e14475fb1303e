/*
 * Checks the detail panel: which row's fields the LLL captions show when a List1 entry is
 * selected, how the font size of LLLGen follows the length of the scientific name, and that notice
 * lines and a new search leave the panel as it was. Each test loads its own products and fills
 * List1 directly with showSearch, giving the rows, an optional colour and a description.
 */
#include <gtest/gtest.h>

#include "support/Fixture.h"

namespace vadem::testing {
namespace {

class DetailPanelTest : public MainWindowTest {};

// kFirst and kSecond share trade and generic name but differ in every other field, so each caption
// shows which row filled it.
const Product kFirst{.tx = "Twin 5 tab",
                     .gx = "twinazole",
                     .px = "7.00",
                     .rx = "12/03/1995",
                     .pak = "20",
                     .colx = "SECOND CO",
                     .lic = "Local",
                     .id = "R-1001",
                     .ut = "tab",
                     .cx = "FIRST PHARMA-EGYPT"};
const Product kSecond{.tx = "Twin 5 tab",
                      .gx = "twinazole",
                      .px = "9.50",
                      .rx = "1999",
                      .pak = "30",
                      .colx = "",
                      .lic = "Import",
                      .id = "R-2002",
                      .ut = "tabs",
                      .cx = "OTHER CO"};

TEST_F(DetailPanelTest, ShowsTheRowOfTheSelectedEntryEvenWhenTradeNamesRepeat) {
    load({kFirst, kSecond});
    // Lists rows 1 and 2 under description "d"; both entries read "Twin 5 tab".
    w->showSearch({1, 2}, ui::Rgb{0, 128, 0}, "d", true);
    // Entry 0 fills the panel from row 1, though the two entries have the same text: the panel
    // goes by the entry's row, not by the trade name.
    w->List1->userSelect(0);
    EXPECT_EQ(w->LLLPrice->caption(), "7.00");
    EXPECT_EQ(w->LLLCo->caption(), "FIRST PHARMA-EGYPT");
    EXPECT_EQ(w->LLLCoL->caption(), "SECOND CO");
    EXPECT_EQ(w->LLLRegDate->caption(), "12/03/1995");
    // LLLUnit shows the pack field and LLLUT the unit type.
    EXPECT_EQ(w->LLLUnit->caption(), "20");
    EXPECT_EQ(w->LLLUT->caption(), "tab");
    EXPECT_EQ(w->LLLLICTYPE->caption(), "Local");
    EXPECT_EQ(w->LLLRegID->caption(), "R-1001");
    // One selection leads to exactly one redraw.
    EXPECT_EQ(services.redraws, 1);
    w->List1->userSelect(1);
    EXPECT_EQ(w->LLLPrice->caption(), "9.50");
    // Row 2's empty second company replaces "SECOND CO" rather than leaving it.
    EXPECT_EQ(w->LLLCoL->caption(), "");
}

TEST_F(DetailPanelTest, FontOfTheScientificNameFollowsItsLength) {
    // 60 characters is the longest name that keeps the larger font.
    std::string sixty(60, 'a'), sixtyOne(61, 'b');
    std::string arabicSixtyOne;
    for (int i = 0; i < 61; ++i)
        arabicSixtyOne += "ب";  // characters, not bytes
    load({{.tx = "A", .gx = sixty},
          {.tx = "B", .gx = sixtyOne},
          {.tx = "C", .gx = arabicSixtyOne},
          {.tx = "D", .gx = "x"}});
    // 9 is the size before any entry is selected.
    EXPECT_EQ(w->LLLGen->fontSize(), 9);
    w->showSearch({1, 2, 3, 4}, std::nullopt, "d", false);
    struct Case {
        int index;
        double size;
    };
    // Sizes by entry: 60 'a' gives 10, 61 'b' gives 8, 61 Arabic letters give 8, and "x" gives 10.
    for (Case c : {Case{0, 10}, Case{1, 8}, Case{2, 8}, Case{3, 10}}) {
        w->List1->userSelect(c.index);
        EXPECT_EQ(w->LLLGen->fontSize(), c.size) << c.index;
    }
}

TEST_F(DetailPanelTest, NoticeLinesAndNewSearchesLeaveThePanel) {
    load({kFirst});
    // Row 1 is shown first, so the panel holds its fields.
    w->showSearch({1}, std::nullopt, "d", false);
    w->List1->userSelect(0);
    // A search with no rows lists the two notice lines; neither the search nor selecting either
    // line changes the panel.
    w->showSearch({}, std::nullopt, "d", true);
    w->List1->userSelect(0);
    w->List1->userSelect(1);
    EXPECT_EQ(w->LLLGen->caption(), "twinazole");
    EXPECT_EQ(w->LLLPrice->caption(), "7.00");
}

}  // namespace
}  // namespace vadem::testing
