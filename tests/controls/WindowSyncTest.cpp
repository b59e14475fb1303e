#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ui/controls/TextBox.h"
#include "ui/controls/Window.h"
#include "ui/controls/WindowSync.h"

namespace vadem::ui {
namespace {

// A view that records what the protocol asks of it; work it would post runs when the test
// says the message loop comes round.
class FakeView final : public WindowSync::View {
public:
    void applyControl(Control& control, PropSet) override {
        log.push_back("apply " + control.name());
        if (onApply) onApply(control);
    }
    void applyCaption() override { log.push_back("caption"); }
    void takeFocus(Control& control) override { log.push_back("focus " + control.name()); }
    void postFlush() override { ++flushesPosted; }
    void postFollowFocus() override { ++followsPosted; }
    void closeSoon() override { log.push_back("close"); }
    void runUserAction(const std::function<void()>& action) override {
        log.push_back("action");
        action();
        if (sync) sync->flush();
    }

    WindowSync* sync = nullptr;
    std::vector<std::string> log;
    std::function<void(Control&)> onApply;
    int flushesPosted = 0;
    int followsPosted = 0;
};

using Log = std::vector<std::string>;

class WindowSyncTest : public ::testing::Test {
protected:
    WindowSyncTest() : w("W", "W", Window::Frame{}) {
        box = &w.make<TextBox>("Box", -1, nullptr, Rect{0, 0, 100, 100}, Look{});
        other = &w.make<TextBox>("Other", -1, nullptr, Rect{0, 0, 100, 100}, Look{});
        // A box that sends the focus back while the first is empty, as some boxes do.
        other->onGotFocus = [this] {
            if (box->text().empty()) w.setFocus(box);
        };
        w.setFocus(box);
        view.sync = &sync;
        sync.flush();
        view.log.clear();
        view.flushesPosted = 0;
    }

    Window w;
    TextBox *box, *other;
    FakeView view;
    WindowSync sync{w, view};
};

TEST_F(WindowSyncTest, ChangesAreGatheredAndEachControlIsAppliedOnceAtTheFlush) {
    box->setText("a");
    box->setText("ab");
    other->setText("x");
    w.setCaption("new");
    EXPECT_TRUE(view.log.empty()) << "nothing is applied while the handler runs";
    EXPECT_EQ(view.flushesPosted, 1) << "one flush is posted for all of them";
    sync.flush();
    EXPECT_EQ(view.log, (Log{"caption", "apply Box", "apply Other"}));
    view.log.clear();
    sync.flush();
    EXPECT_TRUE(view.log.empty());
}

TEST_F(WindowSyncTest, TheRealFocusFollowsTheModelBeforeAndAfterApplying) {
    box->setText("filled");  // the other box now keeps the focus it gets
    sync.flush();
    view.log.clear();
    w.setFocus(other);
    other->setText("x");
    sync.flush();
    EXPECT_EQ(view.log, (Log{"focus Other", "apply Other", "focus Other"}));
}

TEST_F(WindowSyncTest, WhatWidgetsReportWhileBeingSetIsNoInput) {
    bool ran = false;
    view.onApply = [&](Control&) { sync.userAction([&] { ran = true; }); };
    box->setText("a");
    sync.flush();
    EXPECT_FALSE(ran);
    view.onApply = nullptr;
    sync.userAction([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(WindowSyncTest, AFocusSentOnWhileItArrivesIsFollowedAfterTheArrival) {
    // The real focus arrives in the other box, whose GotFocus sends it back: following it
    // there and then would leave the caret in the box the system is still focusing.
    sync.focusArrived(*other);
    EXPECT_EQ(w.focus(), box);
    EXPECT_EQ(view.followsPosted, 1);
    EXPECT_EQ(std::count(view.log.begin(), view.log.end(), "focus Box"), 0);
    sync.followFocus();
    EXPECT_EQ(view.log.back(), "focus Box");
}

TEST_F(WindowSyncTest, AppliedChangesThatChangeTheModelSettleInAFewRoundsThenWaitForTheLoop) {
    int applied = 0;
    // Each application makes a new change, as a widget whose setting moves the focus would.
    view.onApply = [&](Control&) { box->setText(std::to_string(++applied)); };
    box->setText("a");
    view.flushesPosted = 0;
    sync.flush();
    EXPECT_EQ(applied, 4);
    EXPECT_EQ(view.flushesPosted, 1) << "what is left goes to the next pass of the loop";
}

TEST_F(WindowSyncTest, OnceDetachedNothingReachesTheModelOrTheView) {
    sync.detach();
    EXPECT_EQ(sync.model(), nullptr);
    box->setText("a");
    sync.flush();
    bool ran = false;
    sync.userAction([&] { ran = true; });
    sync.focusArrived(*other);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(view.log.empty());
    EXPECT_EQ(w.focus(), box);
}

}  // namespace
}  // namespace vadem::ui
