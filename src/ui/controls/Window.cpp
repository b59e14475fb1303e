/*
 * Owns a window's controls and routes the user's keys among them. Each control created through
 * make is kept in owned_, listed in order_ by creation and added to its parent's children. Those
 * lists double as stacking order: covered() treats an earlier sibling as lying above a later one.
 * userKey offers a key to onKey first, then handles Tab and Esc, and only then passes it to the
 * focused control. setFocus notifies the observer before running GotFocus.
 */
#include "ui/controls/Window.h"

#include <utility>

#include "ui/controls/Control.h"

namespace vadem::ui {

Window::Window(std::string name, std::string caption, Frame frame)
    : name_(std::move(name)), caption_(std::move(caption)), frame_(std::move(frame)) {}

Window::~Window() = default;

void Window::setCaption(std::string c) {
    // An unchanged caption sends no notice, so the observer never hears a caption that did not
    // change.
    if (c == caption_) return;
    caption_ = std::move(c);
    notify(nullptr, Prop::Caption);
}

void Window::adopt(std::unique_ptr<Control> c) {
    Control* raw = c.get();
    // Appending in creation order is what makes an earlier child lie above its later siblings in
    // covered().
    if (raw->parent_) raw->parent_->children_.push_back(raw);
    order_.push_back(raw);
    owned_.push_back(std::move(c));
}

Control* Window::find(std::string_view fullName) const {
    for (Control* c : order_) {
        if (c->fullName() == fullName) return c;
    }
    return nullptr;
}

void Window::setFocus(Control* c) {
    // The observer hears of the new focus before GotFocus runs, since that handler may move the
    // focus on.
    if (c == focus_ || c == nullptr || !c->canTakeFocus() || !c->active()) return;
    focus_ = c;
    notify(c, Prop::Focus);
    if (c->onGotFocus) c->onGotFocus();
}

void Window::userKeyEsc() {
    // Only the first active cancel button in creation order is clicked.
    for (Control* c : order_) {
        auto* b = dynamic_cast<Button*>(c);
        if (b && b->isCancel() && b->active()) {
            b->userClick();
            return;
        }
    }
}

namespace {

// Rects are relative to the parent, so each ancestor's offset is added: a left of 100 inside a
// panel at 500, itself inside a panel at 1000, gives 1600.
Rect onWindow(const Control* c) {
    Rect r = c->rect();
    for (const Control* p = c->parent(); p; p = p->parent()) {
        r.left += p->left();
        r.top += p->top();
    }
    return r;
}

bool contains(const Rect& r, int x, int y) {
    return x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height;
}

}  // namespace

bool Window::covered(const Control* c) const {
    const Rect own = onWindow(c);
    // Only the centre point is tested, so a control that is half hidden but has a free centre is
    // not covered.
    const int x = own.left + own.width / 2;
    const int y = own.top + own.height / 2;
    // At each level, the siblings before the control (or before its panel) lie above it.
    for (const Control* node = c; node; node = node->parent()) {
        const std::vector<Control*>* siblings = nullptr;
        std::vector<Control*> topLevel;
        if (node->parent()) {
            siblings = &node->parent()->children();
        } else {
            // Top-level controls have no children list to read, so their siblings are gathered
            // from order_.
            for (Control* t : order_) {
                if (!t->parent()) topLevel.push_back(t);
            }
            siblings = &topLevel;
        }
        for (const Control* above : *siblings) {
            if (above == node) break;
            const bool opaque =
                above->kind() == ControlKind::Panel || above->kind() == ControlKind::ListBox;
            if (opaque && above->shown() && contains(onWindow(above), x, y)) return true;
        }
    }
    return false;
}

bool Window::isTabStop(const Control* c) const {
    return c && c->canTakeFocus() && c->active() && !covered(c);
}

void Window::userKeyTab(bool back) {
    const std::vector<Control*>& order = tabOrder_.empty() ? order_ : tabOrder_;
    const int n = static_cast<int>(order.size());
    if (n == 0) return;
    Control* origin = focus_;
    int at = -1;
    for (int i = 0; i < n; ++i) {
        if (order[static_cast<std::size_t>(i)] == origin) at = i;
    }
    // Forward from n-1, the first step wraps to index 0; backward from 0, it wraps to n-1.
    if (at < 0) at = back ? 0 : n - 1;  // from outside the order: start at an end
    for (int step = 1; step <= n; ++step) {
        // The extra +n keeps the index non-negative: with n=5, at=0 and back, (-1 % 5 + 5) % 5
        // gives 4.
        const int i = ((back ? at - step : at + step) % n + n) % n;
        Control* c = order[static_cast<std::size_t>(i)];
        if (c == origin || !isTabStop(c)) continue;
        setFocus(c);
        // If a GotFocus handler sent the focus back to where the Tab started, the loop goes on to
        // the next stop.
        if (focus_ != origin) return;
    }
}

bool Window::userKey(const KeyPress& key) {
    if (key.key == Key::Character && !key.alt && !key.ctrl &&
        !(focus_ && focus_->kind() == ControlKind::ListBox))
        return false;
    if (onKey && onKey(key)) return true;
    if (key.key == Key::Tab && !key.alt && !key.ctrl) {
        userKeyTab(key.shift);
        return true;
    }
    if (key.key == Key::Esc && !key.alt && !key.ctrl && !key.shift) {
        userKeyEsc();
        return true;
    }
    return focus_ && focus_->active() && focus_->userKey(key);
}

void Window::userMouseMove() {
    if (onMouseMove) onMouseMove();
}

}  // namespace vadem::ui
