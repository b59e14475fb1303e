#pragma once

#include <windows.h>

namespace vadem::winview {

// One program per user session: a second start brings the running one's main window to
// the front instead of opening a second window on top of the first.
class SingleInstance final {
public:
    SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    // False when the program already runs in this session.
    bool first() const { return first_; }
    // Marks the window a later start brings to the front.
    static void markMain(HWND window);
    // Brings the running program's main window to the front (restored if minimised),
    // waiting a little for one that is still starting. False when there is none.
    static bool raiseRunning();

private:
    HANDLE mutex_ = nullptr;
    bool first_ = true;
};

}  // namespace vadem::winview
