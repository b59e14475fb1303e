#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "ui/controls/Design.h"

namespace vadem::winview {

// What the mirror of a control needs from the window it sits in.
class NativeHost {
public:
    // Runs the user's action on the model, then brings the windows up to date. Input that
    // comes while a window is being brought in line with its model is no user's: dropped;
    // so is input once the model is gone.
    virtual void userAction(const std::function<void()>& action) = 0;
    // A key pressed in a control (`lp` the key message's, which holds the physical key):
    // every key goes to the model first, which decides whose it is. True when the model used
    // it (the control then leaves it alone).
    virtual bool userKeyDown(WPARAM vk, LPARAM lp) = 0;
    // The window's design: colours and the default font.
    virtual const ui::Look& windowLook() const = 0;
    virtual int dpi() const = 0;
    // Below 1 when the window would not fit the screen at the monitor's density.
    virtual double scale() const = 0;
    // A control's window got the focus.
    virtual void focusArrived(HWND hwnd) = 0;
    // What the pointer resting on `hwnd` shows; empty for nothing.
    virtual void setToolTip(HWND hwnd, const std::wstring& text) = 0;
    // True until the window has painted: a caption's fitted font waits for its first drawing
    // (most captions lie under the intro panel then, and fitting one measures it in fonts
    // of several widths).
    virtual bool deferringFonts() const = 0;

protected:
    ~NativeHost() = default;
};

}  // namespace vadem::winview
