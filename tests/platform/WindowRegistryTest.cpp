/*
 * Checks WindowRegistry through FakeWindow, a ShownWindow that counts its flushes, records being
 * made top-most and can run a hook while flushing. The tests cover nested user actions and which
 * window is acting, windows removed during an action or a flush, and a top-most request made
 * before its window is added.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/WindowRegistry.h"

namespace vadem::platform {
namespace {

class FakeWindow final : public ShownWindow {
public:
    explicit FakeWindow(std::string name) : name_(std::move(name)) {}
    const std::string& windowName() const override { return name_; }
    void flush() override {
        ++flushes;
        if (onFlush) onFlush();
    }
    void redrawNow() override {}
    void setTopMost() override { topMost = true; }
    bool isTopMost() const override { return topMost; }
    void* nativeHandle() const override { return nullptr; }

    // Raised by each flush; onFlush lets a test change the registry from inside a flush.
    int flushes = 0;
    bool topMost = false;
    std::function<void()> onFlush;

private:
    std::string name_;
};

TEST(WindowRegistry, AnActionRunsAsItsWindowsAndEveryWindowIsBroughtUpToDateAfterIt) {
    WindowRegistry windows;
    FakeWindow main("Main"), campaign("Campaign");
    windows.add(main);
    windows.add(campaign);
    ShownWindow* during = nullptr;
    ShownWindow* inner = nullptr;
    windows.runUserAction(main, [&] {
        during = windows.acting();
        // The action opens a question in the other window, which runs its own action.
        windows.runUserAction(campaign, [&] { inner = windows.acting(); });
    });
    EXPECT_EQ(during, &main);
    EXPECT_EQ(inner, &campaign);
    EXPECT_EQ(windows.acting(), nullptr);
    // Two actions ran, the inner and the outer, and each window was flushed once after each, so
    // both reach 2.
    EXPECT_EQ(main.flushes, 2);
    EXPECT_EQ(campaign.flushes, 2);
}

TEST(WindowRegistry, AWindowClosedByAnActionIsNeitherActingNorFlushedAfterwards) {
    WindowRegistry windows;
    FakeWindow main("Main"), campaign("Campaign");
    windows.add(main);
    windows.add(campaign);
    ShownWindow* afterInner = &main;
    windows.runUserAction(main, [&] {
        // Main is removed inside the inner action. Once that returns, the outer window is gone, so
        // acting gives nullptr and no later flush reaches main.
        windows.runUserAction(campaign, [&] { windows.remove(main); });
        afterInner = windows.acting();
    });
    EXPECT_EQ(afterInner, nullptr) << "the closed window is not put back as the acting one";
    EXPECT_EQ(main.flushes, 0);
    EXPECT_EQ(windows.find("Main"), nullptr);

    // A flush that closes a window later in the list: that one is not flushed any more.
    FakeWindow third("Third");
    windows.add(third);
    campaign.onFlush = [&] { windows.remove(third); };
    const int before = third.flushes;
    windows.flushAll();
    EXPECT_EQ(third.flushes, before);
}

TEST(WindowRegistry, TopMostAskedBeforeTheWindowExistsIsKeptUntilItGoes) {
    WindowRegistry windows;
    // The request is kept by name. A window added later is made top-most when added, but once it
    // is removed, a new window of the same name starts without it.
    windows.placeTopMost("Campaign");
    FakeWindow campaign("Campaign");
    windows.add(campaign);
    EXPECT_TRUE(campaign.topMost);
    EXPECT_TRUE(windows.isTopMost("Campaign"));
    windows.remove(campaign);
    FakeWindow again("Campaign");
    windows.add(again);
    EXPECT_FALSE(again.topMost) << "a window made anew asks again in its Load";
}

}  // namespace
}  // namespace vadem::platform
