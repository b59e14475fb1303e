#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/controls/Design.h"
#include "ui/controls/Keys.h"

namespace vadem::ui {

class Window;

// An entry of a control's context menu, as every view shows it.
struct MenuEntry {
    std::string label;
    bool enabled = true;
    std::function<void()> choose;  // runs as the user's choice
};

// What changed on a control, so that a view can update only that.
enum class Prop {
    Text,      // text box or combo box text, label or button caption
    Caret,     // caret or selection in an editable text
    Items,     // list or combo entries
    Selected,  // selected entry
    ForeColor,
    BackColor,
    Font,
    Visible,
    Enabled,
    Geometry,
    ToolTip,
    Focus,    // the window's focus moved to this control
    Caption,  // the window's title (control is null)
};

// A control of a window: its design, its state and its event handlers. Handlers run
// synchronously, on the one thread, exactly when the platform's rules say: see the
// user*() entry points, which the view and the scenario runner call for real input.
class Control {
public:
    Control(Window& window, ControlKind kind, std::string name, int index, Control* parent,
            Rect rect, Look look);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    ControlKind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    int index() const { return index_; }  // member of a control array, or -1
    std::string fullName() const;         // "Text1", "CMDBadil(3)"
    Window& window() const { return window_; }
    Control* parent() const { return parent_; }
    const std::vector<Control*>& children() const { return children_; }

    const Rect& rect() const { return rect_; }
    int left() const { return rect_.left; }
    int top() const { return rect_.top; }
    int width() const { return rect_.width; }
    int height() const { return rect_.height; }
    void setRect(Rect r);
    void setLeft(int v) { setRect({v, rect_.top, rect_.width, rect_.height}); }
    void setTop(int v) { setRect({rect_.left, v, rect_.width, rect_.height}); }
    void setWidth(int v) { setRect({rect_.left, rect_.top, v, rect_.height}); }
    void setHeight(int v) { setRect({rect_.left, rect_.top, rect_.width, v}); }

    bool visible() const { return visible_; }
    void setVisible(bool v);
    bool enabled() const { return enabled_; }
    void setEnabled(bool v);
    // Shown on screen: itself and every containing panel visible.
    bool shown() const;
    // Reachable by the mouse: shown, and itself and every containing panel enabled.
    bool active() const;

    const Look& look() const { return look_; }
    Rgb foreColor() const;  // the designed or last set colour (black when system default)
    void setForeColor(Rgb c);
    void setBackColor(Rgb c);
    double fontSize() const { return look_.size; }
    void setFontSize(double points);
    const std::string& toolTip() const { return look_.tip; }
    void setToolTip(std::string tip);

    // Caption of a label or button; text of a text box or combo box.
    const std::string& text() const { return text_; }

    bool canTakeFocus() const;

    // Event handlers; an empty one means the control does not handle that event.
    std::function<void()> onClick;
    std::function<void()> onGotFocus;
    std::function<void()> onMouseMove;
    std::function<void()> onMouseDown;
    std::function<void()> onMouseUp;
    // What the user's right click offers: the program's own entries, none for a control
    // without them (the view's usual menu, if any).
    std::function<std::vector<MenuEntry>()> contextMenu;

    // Real input. A control that is hidden or disabled (or inside a hidden or disabled
    // panel) gets no mouse events. A click into a focusable control that has not the
    // focus moves the focus there first (GotFocus), then runs Click.
    virtual void userClick();
    void userMouseMove();
    void userMouseDown();
    void userMouseUp();
    // The button released after a press on this control, over it (`inside`) or elsewhere:
    // MouseUp, then Click when it was pressed and released on it, as a click is counted
    // on the design's platform (for the controls that take the mouse themselves).
    void userRelease(bool inside);
    // A key pressed while the control has the focus; true when the control used it.
    virtual bool userKey(const KeyPress& key);

protected:
    void changed(Prop p);
    void setTextSilently(std::string t);  // changes the text and notifies, no event

private:
    friend class Window;
    Window& window_;
    ControlKind kind_;
    std::string name_;
    int index_;
    Control* parent_;
    std::vector<Control*> children_;
    Rect rect_;
    Look look_;
    bool visible_ = true;
    bool enabled_ = true;
    bool pressed_ = false;  // a press on it waits for its release
    std::string text_;
};

// Labels and buttons: a caption and the mouse events.
class Label final : public Control {
public:
    Label(Window& w, std::string name, int index, Control* parent, Rect r, Look l,
          std::string caption);
    const std::string& caption() const { return text(); }
    void setCaption(std::string c) { setTextSilently(std::move(c)); }
};

class Button final : public Control {
public:
    Button(Window& w, std::string name, int index, Control* parent, Rect r, Look l,
           std::string caption);
    const std::string& caption() const { return text(); }
    void setCaption(std::string c) { setTextSilently(std::move(c)); }
    // Space and Enter click a focused button.
    bool userKey(const KeyPress& key) override;
    // The window's cancel button: Esc clicks it while it is shown and enabled.
    bool isCancel() const { return cancel_; }
    void setCancel(bool c) { cancel_ = c; }

private:
    bool cancel_ = false;
};

// Picture boxes used as panels: children move, show, hide and go inert with them.
class Panel final : public Control {
public:
    Panel(Window& w, std::string name, int index, Control* parent, Rect r, Look l,
          std::string picture = {});
    // Name of the artwork drawn on the panel ("banner", "intro"), or empty.
    const std::string& picture() const { return picture_; }

private:
    std::string picture_;
};

}  // namespace vadem::ui
