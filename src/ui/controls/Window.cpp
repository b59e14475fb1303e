#include "ui/controls/Window.h"

#include <utility>

#include "ui/controls/Control.h"

namespace vadem::ui {

Window::Window(std::string name, std::string caption, Frame frame)
    : name_(std::move(name)), caption_(std::move(caption)), frame_(std::move(frame)) {}

Window::~Window() = default;

void Window::setCaption(std::string c) {
    if (c == caption_) return;
    caption_ = std::move(c);
    notify(nullptr, Prop::Caption);
}

void Window::adopt(std::unique_ptr<Control> c) {
    Control* raw = c.get();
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
    if (c == focus_ || c == nullptr || !c->canTakeFocus() || !c->active()) return;
    focus_ = c;
    notify(c, Prop::Focus);
    if (c->onGotFocus) c->onGotFocus();
}

void Window::userKeyEsc() {
    for (Control* c : order_) {
        auto* b = dynamic_cast<Button*>(c);
        if (b && b->isCancel() && b->active()) {
            b->userClick();
            return;
        }
    }
}

void Window::userMouseMove() {
    if (onMouseMove) onMouseMove();
}

}  // namespace vadem::ui
