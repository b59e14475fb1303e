#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/controls/Control.h"

namespace vadem::ui {

// A top-level window: its frame, its controls in designed stacking order (among siblings,
// an earlier control covers later ones), the focus, and the observer a view listens on.
class Window {
public:
    struct Frame {
        int clientWidth = 0;   // twips
        int clientHeight = 0;  // twips
        Look look;             // back and fore colour, default font
        bool fixedBorder = true;
        bool maxButton = false;
        std::string icon;  // artwork name, or empty
        // Where the client area is first placed on the screen (twips); the window
        // manager may still move it.
        int screenLeft = 0;
        int screenTop = 0;
    };

    Window(std::string name, std::string caption, Frame frame);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    const std::string& name() const { return name_; }
    const std::string& caption() const { return caption_; }
    void setCaption(std::string c);
    const Frame& frame() const { return frame_; }

    // Creates a control owned by the window: make<TextBox>("Text1", -1, parent, rect, look).
    template <class T, class... Args>
    T& make(std::string name, int index, Control* parent, Rect rect, Look look, Args&&... args) {
        auto owned = std::make_unique<T>(*this, std::move(name), index, parent, rect,
                                         std::move(look), std::forward<Args>(args)...);
        T& ref = *owned;
        adopt(std::move(owned));
        return ref;
    }

    // By full name, "Text1" or "CMDBadil(3)"; null when there is none.
    Control* find(std::string_view fullName) const;
    // Every control in creation order (parents before their children).
    const std::vector<Control*>& controls() const { return order_; }

    Control* focus() const { return focus_; }
    // Moves the focus; runs the receiver's GotFocus, which may move it on in turn.
    // Moving it to the control that has it already runs nothing.
    void setFocus(Control* c);

    // The Esc key: clicks the cancel button while it is shown and enabled.
    void userKeyEsc();

    // The order in which Tab visits the controls; without one, the order of creation.
    void setTabOrder(std::vector<Control*> order) { tabOrder_ = std::move(order); }
    const std::vector<Control*>& tabOrder() const { return tabOrder_; }
    // A control Tab stops at: one that takes the focus, reachable by the mouse, and not
    // under a panel or list that lies above it (its centre hidden).
    bool isTabStop(const Control* c) const;
    bool covered(const Control* c) const;
    // Tab (back: Shift+Tab) to the next stop. A stop whose GotFocus sends the focus back
    // to where the Tab started is passed over, so that such rules never hold the focus.
    void userKeyTab(bool back);
    // A key pressed in the window: the window's own keys first (onKey), then Tab and Esc,
    // then the focused control's. True when something used the key. Every key a view sees
    // comes here first, whatever has the focus; plain typing is the focused box's (false,
    // and the box types the key's text): a character key is the window's only in a list
    // (its first-letter search), with Alt (the window's accelerators) or with Ctrl (the
    // window's commands: one it does not use goes on to the box, as Ctrl+V).
    bool userKey(const KeyPress& key);
    std::function<bool(const KeyPress&)> onKey;
    // The window asks to be closed as its close box would close it; the view (or the
    // runner) does it once the running action is over, since closing may end the window.
    void askClose() {
        if (onCloseAsked) onCloseAsked();
    }
    std::function<void()> onCloseAsked;
    // The pointer moves over the bare window.
    void userMouseMove();
    std::function<void()> onMouseMove;

    using Observer = std::function<void(Control*, Prop)>;
    void setObserver(Observer o) { observer_ = std::move(o); }
    void notify(Control* c, Prop p) {
        if (observer_) observer_(c, p);
    }

private:
    void adopt(std::unique_ptr<Control> c);

    std::string name_;
    std::string caption_;
    Frame frame_;
    std::vector<std::unique_ptr<Control>> owned_;
    std::vector<Control*> order_;
    Control* focus_ = nullptr;
    std::vector<Control*> tabOrder_;
    Observer observer_;
};

}  // namespace vadem::ui
