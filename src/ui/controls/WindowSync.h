#pragma once

#include <functional>
#include <memory>

#include "ui/controls/ControlView.h"
#include "ui/controls/Window.h"

namespace vadem::ui {

// The protocol by which a view keeps a real window in line with its window model, written
// once for every view:
// - the model's change notices are gathered (PendingChanges) and applied when the user's
//   action is over, when a handler yields or redraws, before a message box, and soon after
//   changes made outside a user action (the view posts a flush);
// - the real focus follows the model's before and after applying (hiding the focused
//   widget would otherwise hand the focus to the toolkit's next one, and the model would
//   follow it there), and a few rounds settle what applying sets off;
// - what the widgets report while they are being set is no user's input;
// - a focus that arrives in a widget is the model's at once, and where the model sends it
//   on (a GotFocus handler), the real focus follows once the arrival is over;
// - a window its model asks to close closes once the running action is over;
// - once detached, nothing reaches the model.
// Each view adapts it with a View: how to apply a control's changes, set the caption, move
// the real focus, post work for later and run a user's action among the program's windows.
class WindowSync {
public:
    class View {
    public:
        // Brings `control`'s widget in line with its properties that changed.
        virtual void applyControl(Control& control, PropSet changed) = 0;
        virtual void applyCaption() = 0;
        // Gives `control`'s widget the real focus when it can take it and has not got it.
        virtual void takeFocus(Control& control) = 0;
        // flush() soon, after the message being handled.
        virtual void postFlush() = 0;
        // followFocus() once the message being handled is over.
        virtual void postFollowFocus() = 0;
        // Runs `action` as the user's among the program's windows (platform::WindowRegistry).
        virtual void runUserAction(const std::function<void()>& action) = 0;
        // The model asked to be closed as its close box would close it: close the window
        // once the running action is over (closing may end the window).
        virtual void closeSoon() = 0;

    protected:
        ~View() = default;
    };

    // Observes `model` from now on.
    WindowSync(Window& model, View& view);
    WindowSync(const WindowSync&) = delete;
    WindowSync& operator=(const WindowSync&) = delete;
    ~WindowSync();

    // Null once detached.
    Window* model() const { return model_; }
    // Lets go of the model before it goes: no further calls into it, nothing pending. True
    // when it let go now, false when it had already.
    bool detach();

    // Applies the changes gathered since the last flush.
    void flush();
    // The real focus follows the model's focus.
    void followFocus();
    // Runs the user's action on the model; input that comes while widgets are being set,
    // or once the model is gone, is dropped.
    void userAction(const std::function<void()>& action);
    // The real focus arrived in `control`'s widget (also when applying moved it there).
    void focusArrived(Control& control);

    // Widgets are being set for the model: what they report is no input.
    bool applying() const { return applying_; }
    // Marks a stretch in which the view sets widgets for the model (building them).
    class Applying {
    public:
        explicit Applying(WindowSync& sync) : sync_(sync), was_(sync.applying_) {
            sync_.applying_ = true;
        }
        Applying(const Applying&) = delete;
        Applying& operator=(const Applying&) = delete;
        ~Applying() { sync_.applying_ = was_; }

    private:
        WindowSync& sync_;
        bool was_;
    };

private:
    void noted(Control* control, Prop prop);

    // Applying changes may move the focus (a focused box hidden), which the model hears and
    // its GotFocus handler may answer with more changes: a few rounds settle that.
    static constexpr int kFlushRounds = 4;

    Window* model_;
    View& view_;
    PendingChanges pending_;
    bool flushPosted_ = false;
    bool followPosted_ = false;
    bool applying_ = false;
    // Inside a focus arrival: the widget has yet to take the focus (caret, selection, a
    // click's capture) after the model heard of it, so a focus the model sends on is
    // followed afterwards; followed there, the caret would stay in the first widget.
    int focusArriving_ = 0;
    // Outlives this object in the actions that close the window while they run.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vadem::ui
