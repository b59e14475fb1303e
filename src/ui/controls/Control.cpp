/*
 * Holds each control's design and state and turns real input into its event handlers. Every setter
 * compares with the stored value and only on a difference stores it and reports the property to
 * the window through changed(), so repeated sets send no notices. The user*() entry points check
 * active() first, so input to a hidden or disabled control, or one inside a hidden or disabled
 * panel, runs no handler. userRelease pairs with userMouseDown through pressed_ to decide whether
 * a press and a release make a click.
 */
#include "ui/controls/Control.h"

#include <utility>

#include "ui/controls/Window.h"

namespace vadem::ui {

Control::Control(Window& window, ControlKind kind, std::string name, int index, Control* parent,
                 Rect rect, Look look)
    : window_(window),
      kind_(kind),
      name_(std::move(name)),
      index_(index),
      parent_(parent),
      rect_(rect),
      look_(std::move(look)) {}

std::string Control::fullName() const {
    // An index below zero gives the bare name; index 3 on the name "CMDBadil" gives "CMDBadil(3)".
    return index_ < 0 ? name_ : name_ + "(" + std::to_string(index_) + ")";
}

void Control::changed(Prop p) {
    window_.notify(this, p);
}

void Control::setRect(Rect r) {
    if (r == rect_) return;
    rect_ = r;
    changed(Prop::Geometry);
}

void Control::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    changed(Prop::Visible);
}

void Control::setEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    changed(Prop::Enabled);
}

bool Control::shown() const {
    // Climbs the parent chain up to the top-level control, whose parent is null; one hidden
    // ancestor hides it.
    for (const Control* c = this; c; c = c->parent_) {
        if (!c->visible_) return false;
    }
    return true;
}

bool Control::active() const {
    for (const Control* c = this; c; c = c->parent_) {
        if (!c->visible_ || !c->enabled_) return false;
    }
    return true;
}

Rgb Control::foreColor() const {
    return look_.fore.value_or(Rgb{0, 0, 0});
}

void Control::setForeColor(Rgb c) {
    if (look_.fore == c) return;
    look_.fore = c;
    changed(Prop::ForeColor);
}

void Control::setBackColor(Rgb c) {
    if (look_.back == c) return;
    look_.back = c;
    changed(Prop::BackColor);
}

void Control::setFontSize(double points) {
    if (look_.size == points) return;
    look_.size = points;
    changed(Prop::Font);
}

void Control::setToolTip(std::string tip) {
    if (look_.tip == tip) return;
    look_.tip = std::move(tip);
    changed(Prop::ToolTip);
}

void Control::setTextSilently(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    changed(Prop::Text);
}

bool Control::canTakeFocus() const {
    return kind_ == ControlKind::TextBox || kind_ == ControlKind::ListBox ||
           kind_ == ControlKind::ComboBox || kind_ == ControlKind::Button;
}

void Control::userClick() {
    if (!active()) return;
    // Labels and panels never take the focus; a focusable control gets it before onClick runs.
    if (canTakeFocus() && window_.focus() != this) window_.setFocus(this);
    if (onClick) onClick();
}

void Control::userMouseMove() {
    if (active() && onMouseMove) onMouseMove();
}

void Control::userMouseDown() {
    // Recorded before the active() check, so pressed_ is set even on an inert control.
    pressed_ = true;
    if (!active()) return;
    if (onMouseDown) onMouseDown();
}

void Control::userMouseUp() {
    if (active() && onMouseUp) onMouseUp();
}

void Control::userRelease(bool inside) {
    // pressed_ is cleared whatever `inside` is, so a press released elsewhere counts no click, and
    // a later release without a new press counts none either.
    const bool click = std::exchange(pressed_, false) && inside;
    userMouseUp();
    if (click) userClick();
}

bool Control::userKey(const KeyPress&) {
    return false;
}

Label::Label(Window& w, std::string name, int index, Control* parent, Rect r, Look l,
             std::string caption)
    : Control(w, ControlKind::Label, std::move(name), index, parent, r, std::move(l)) {
    // Goes through setTextSilently, so an empty caption equals the empty starting text and sends
    // no notice.
    setTextSilently(std::move(caption));
}

Button::Button(Window& w, std::string name, int index, Control* parent, Rect r, Look l,
               std::string caption)
    : Control(w, ControlKind::Button, std::move(name), index, parent, r, std::move(l)) {
    setTextSilently(std::move(caption));
}

bool Button::userKey(const KeyPress& key) {
    if (key.alt || key.ctrl || (key.key != Key::Space && key.key != Key::Enter)) return false;
    userClick();
    return true;
}

Panel::Panel(Window& w, std::string name, int index, Control* parent, Rect r, Look l,
             std::string picture)
    : Control(w, ControlKind::Panel, std::move(name), index, parent, r, std::move(l)),
      picture_(std::move(picture)) {}

}  // namespace vadem::ui
