#pragma once

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The program's real windows as the platform services reach them, whichever view made
// them: by their model's name, through what the services ask of a window and nothing
// more, so that no services class needs its view's window class.
namespace vadem::platform {

// One real window of the program, as a view made it.
class ShownWindow {
public:
    // The name of the window's model ("FormVadem717").
    virtual const std::string& windowName() const = 0;
    // Applies the changes its model made since the last time.
    virtual void flush() = 0;
    // Paints the window and every control in it now.
    virtual void redrawNow() = 0;
    virtual void setTopMost() = 0;
    virtual bool isTopMost() const = 0;
    // The program's input layout changed (a view that marks it in the title shows it).
    virtual void layoutChanged() {}
    // The toolkit's own handle of the window (a QWidget*, an HWND), which the services make
    // the owner of the message boxes and dialogs the window's actions show.
    virtual void* nativeHandle() const = 0;

protected:
    ~ShownWindow() = default;
};

class WindowRegistry {
public:
    // A window announces itself once built and leaves before it goes. A window the program
    // asked to keep on top (in its Load, before it existed) is put on top as it comes.
    void add(ShownWindow& window);
    void remove(ShownWindow& window);
    ShownWindow* find(std::string_view name) const;
    std::vector<ShownWindow*> all() const;

    // Brings every window up to date with its model. A flush may run handlers (the focus
    // moved) that open or close a window: each is looked up again before its turn.
    void flushAll();

    // Runs the user's action on `window`'s model: meanwhile `window` is the acting one (its
    // message boxes and dialogs are centred on it); after it, every window is brought up to
    // date, since the action may have changed the other window too.
    void runUserAction(ShownWindow& window, const std::function<void()>& action);
    ShownWindow* acting() const { return acting_; }

    // Top-most is asked for by name, also before the window exists: remembered until the
    // window goes (a window made anew runs its Load, which asks again).
    void placeTopMost(std::string_view name);
    bool isTopMost(std::string_view name) const;

    // The long scans yield once per row. A pass of the event loop at every one costs more
    // than the scan itself; at most one a millisecond keeps the windows as responsive (no
    // one sees input handled a millisecond later) and a newer search still stops the older
    // scan within that millisecond. True when a yield should handle events now.
    bool yieldDue() const;
    // A yield has just handled events.
    void yielded() { lastEvents_ = std::chrono::steady_clock::now(); }

    static constexpr std::chrono::nanoseconds kYieldInterval{1'000'000};

private:
    struct Entry {
        std::string name;
        ShownWindow* window;
    };
    std::vector<Entry> windows_;
    std::set<std::string, std::less<>> topMost_;
    ShownWindow* acting_ = nullptr;
    std::chrono::steady_clock::time_point lastEvents_{};
};

}  // namespace vadem::platform
