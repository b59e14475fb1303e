#pragma once

#include <functional>
#include <string>

#include "ui/controls/Design.h"

namespace vadem::view {

// What the mirror of a control needs from the window it sits in.
class MirrorHost {
public:
    // Runs the user's action on the model, then brings the windows up to date. Input that
    // comes while a window is being brought in line with its model is no user's: dropped;
    // so is input once the model is gone.
    virtual void userAction(const std::function<void()>& action) = 0;
    // The window's design: colours and the default font.
    virtual const ui::Look& windowLook() const = 0;
    // The factor the design is drawn at (below 1 on a screen too small for the window).
    virtual double scale() const = 0;
    // The program's active input layout, in which keys type.
    virtual std::string keyboardLayout() const = 0;
    // Whether a control's font may wait for the control's first paint: until the window
    // is first drawn.
    virtual bool deferringFonts() const = 0;

protected:
    ~MirrorHost() = default;
};

}  // namespace vadem::view
