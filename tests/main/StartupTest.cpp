/*
 * Checks the main window just after loading: the intro panel, the year and company lists, a failed
 * load, and how links react to hover and press. Every test but the failure uses load with a few
 * rows, or none, before looking at the window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Fixture.h"

namespace vadem::testing {
namespace {

class StartupTest : public MainWindowTest {};

TEST_F(StartupTest, WindowAtStart) {
    load({{.tx = "Alpha 10 tab", .gx = "alphazine"}});
    EXPECT_TRUE(w->PPPMSG->visible());
    EXPECT_EQ(w->PPPMSG->rect(), (ui::Rect{60, 1280, 10800, 7200}));
    EXPECT_EQ(services.layoutHistory, std::vector<std::string>{"00000409"});
    EXPECT_TRUE(list1().empty());
    EXPECT_EQ(status(), "");
    EXPECT_EQ(w->Label31->caption(), "You Search in all drug list");
    EXPECT_EQ(w->Label31->foreColor(), (ui::Rgb{0, 128, 0}));
    EXPECT_EQ(w->ComboForms->text(), "All Forms");
    for (auto* hidden : {w->Picture13, w->PPPCounting, w->PPPPadil})
        EXPECT_FALSE(hidden->visible());
    EXPECT_FALSE(w->List2->visible());
}

TEST_F(StartupTest, YearsAndCompanies) {
    load({{.tx = "A", .cx = "ZENECA-UK"},
          {.tx = "B", .cx = "pharco"},
          {.tx = "C", .cx = "ZENECA-UK"},
          {.tx = "D", .cx = ""},
          {.tx = "E", .cx = "  "},
          {.tx = "F", .cx = "PHARCO"},
          {.tx = "G", .cx = "Amoun "},
          {.tx = "H", .cx = "3M HEALTH CARE-U.K."}});
    // 28 years, because 1983 through 2010 inclusive is 2010 - 1983 + 1. A selection of -1 means
    // none is chosen at start.
    ASSERT_EQ(w->ComboYear->count(), 28);
    EXPECT_EQ(w->ComboYear->items().front(), "1983");
    EXPECT_EQ(w->ComboYear->items().back(), "2010");
    EXPECT_EQ(w->ComboYear->selected(), -1);
    // The register's own companies, once each, spelled as CX spells them (a choice lists the
    // rows that equal it), sorted without regard to case; nothing for an empty company.
    std::vector<std::string> companies;
    for (int i = 0; i < w->List2->count(); ++i)
        companies.emplace_back(w->List2->text(i));
    // Of eight rows, the empty and the all-blank company give nothing and the second ZENECA-UK is
    // dropped, leaving five. "pharco" and "PHARCO" both stay as spelled, "Amoun " keeps its blank,
    // and the upper-case PHARCO is expected first.
    EXPECT_EQ(companies, (std::vector<std::string>{"3M HEALTH CARE-U.K.", "Amoun ", "PHARCO",
                                                   "pharco", "ZENECA-UK"}));
}

TEST_F(StartupTest, FailedLoadShowsOneMessageAndStops) {
    // The window is built here rather than through load, so that Load can be given a loader that
    // fails. That must return false, show exactly one message and leave the years empty.
    w = std::make_unique<ui::FormVadem717>(services, table);
    EXPECT_FALSE(w->Load([] { return Result<void>(fail("data/GX: missing")); }));
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(w->ComboYear->count(), 0);
}

TEST_F(StartupTest, IntroPanelHiddenAndShownAgainAtItsSecondPlace) {
    load({});
    w->Command7->userClick();
    EXPECT_FALSE(w->PPPMSG->visible());
    w->Command1->userClick();
    EXPECT_TRUE(w->PPPMSG->visible());
    // Command7 hides the intro panel, and Command1 shows it again at a rectangle other than the
    // one it had at start.
    EXPECT_EQ(w->PPPMSG->rect(), (ui::Rect{10, 1260, 12385, 7180}));
}

TEST_F(StartupTest, LinkHoverAndPress) {
    load({});
    const ui::Rgb orange{255, 128, 0}, green{0, 255, 0};
    // Hovering Label2 turns it green while Label7 stays orange, and moving over the window itself
    // turns Label2 orange again. Pressing Label7 drops its font to 12; releasing restores 16.
    w->Label2->userMouseMove();
    EXPECT_EQ(w->Label2->foreColor(), green);
    EXPECT_EQ(w->Label7->foreColor(), orange);
    w->Picture5->userMouseMove();  // the panel's own background keeps it green
    EXPECT_EQ(w->Label2->foreColor(), green);
    w->userMouseMove();
    EXPECT_EQ(w->Label2->foreColor(), orange);
    w->Label7->userMouseDown();
    EXPECT_EQ(w->Label7->fontSize(), 12);
    w->Label7->userMouseUp();
    EXPECT_EQ(w->Label7->fontSize(), 16);
    w->Label21->userMouseMove();
    EXPECT_EQ(w->Label21->foreColor(), orange);
}

}  // namespace
}  // namespace vadem::testing
