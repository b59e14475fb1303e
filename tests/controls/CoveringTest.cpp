#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/controls/Covering.h"
#include "ui/controls/TextBox.h"
#include "ui/controls/Window.h"

namespace vadem::ui {
namespace {

// Which controls the first paint cannot show: a window of panels and boxes, as the design
// lists them (an earlier sibling covers a later one).
TEST(Covering, OnlyAnEarlierOpaqueVisiblePanelBesideOneCoversItWhole) {
    Window w("W", "W", Window::Frame{.clientWidth = 1000, .clientHeight = 1000});
    auto& cover = w.make<Panel>("Cover", -1, nullptr, Rect{0, 0, 600, 600}, Look{});
    auto& onCover = w.make<TextBox>("OnCover", -1, &cover, Rect{10, 10, 100, 100}, Look{});
    auto& under = w.make<TextBox>("Under", -1, nullptr, Rect{100, 100, 200, 200}, Look{});
    auto& edge = w.make<TextBox>("Edge", -1, nullptr, Rect{0, 0, 600, 600}, Look{});
    auto& partly = w.make<TextBox>("Partly", -1, nullptr, Rect{500, 500, 200, 50}, Look{});
    auto& underPanel = w.make<Panel>("UnderPanel", -1, nullptr, Rect{50, 50, 100, 100}, Look{});
    auto& inUnderPanel =
        w.make<Label>("InUnderPanel", -1, &underPanel, Rect{0, 0, 10, 10}, Look{}, "x");
    auto& glass =
        w.make<Panel>("Glass", -1, nullptr, Rect{700, 0, 300, 300}, Look{.transparent = true});
    auto& underGlass = w.make<TextBox>("UnderGlass", -1, nullptr, Rect{710, 10, 50, 50}, Look{});
    auto& gone = w.make<Panel>("Gone", -1, nullptr, Rect{0, 700, 300, 300}, Look{});
    gone.setVisible(false);
    auto& underGone = w.make<TextBox>("UnderGone", -1, nullptr, Rect{10, 710, 50, 50}, Look{});
    // Later than what it would cover: it lies beneath.
    auto& before = w.make<TextBox>("Before", -1, nullptr, Rect{710, 710, 50, 50}, Look{});
    w.make<Panel>("Late", -1, nullptr, Rect{700, 700, 300, 300}, Look{});
    (void)before;

    const auto covered = coveredControls(w);
    struct Case {
        const Control* control;
        bool covered;
    };
    for (const Case& c : {Case{&cover, false}, Case{&onCover, false}, Case{&under, true},
                          Case{&edge, true}, Case{&partly, false}, Case{&underPanel, true},
                          Case{&inUnderPanel, true}, Case{&glass, false}, Case{&underGlass, false},
                          Case{&underGone, false}, Case{&before, false}}) {
        EXPECT_EQ(covered.count(c.control) > 0, c.covered) << c.control->fullName();
    }

    // The cover goes: nothing is covered any more.
    cover.setVisible(false);
    EXPECT_TRUE(coveredControls(w).empty());
}

}  // namespace
}  // namespace vadem::ui
