#include "ui/controls/ComboBox.h"

#include <algorithm>
#include <utility>

#include "text/Utf8.h"
#include "ui/controls/Window.h"

namespace vadem::ui {

ComboBox::ComboBox(Window& w, std::string name, int index, Control* parent, Rect r, Look l,
                   Style style, std::vector<std::string> items)
    : Control(w, ControlKind::ComboBox, std::move(name), index, parent, r, std::move(l)),
      style_(style),
      items_(std::move(items)) {}

void ComboBox::addItem(std::string item) {
    items_.push_back(std::move(item));
    changed(Prop::Items);
}

void ComboBox::select(int i) {
    if (i < 0 || i >= count() || i == selected_) return;
    selected_ = i;
    setTextSilently(items_[static_cast<std::size_t>(i)]);
    changed(Prop::Selected);
    if (onClick) onClick();
}

void ComboBox::setText(std::string t) {
    auto it = std::find(items_.begin(), items_.end(), t);
    if (it != items_.end()) {
        select(static_cast<int>(it - items_.begin()));
        return;
    }
    if (style_ != Style::Editable) return;  // a pick-only list shows only its entries
    if (selected_ != -1) {
        selected_ = -1;
        changed(Prop::Selected);
    }
    setTextSilently(std::move(t));
}

void ComboBox::userPick(int i) {
    if (!active() || i < 0 || i >= count()) return;
    if (window().focus() != this) window().setFocus(this);
    if (i != selected_) {
        selected_ = i;
        setTextSilently(items_[static_cast<std::size_t>(i)]);
        changed(Prop::Selected);
    }
    if (onClick) onClick();
}

void ComboBox::userType(std::string_view characters) {
    if (style_ != Style::Editable) return;
    userReplace(text() + std::string(characters));
}

void ComboBox::userBackspace(int times) {
    if (style_ != Style::Editable) return;
    std::string t = text();
    for (int i = 0; i < times; ++i)
        utf8::popBack(t);
    userReplace(std::move(t));
}

void ComboBox::userReplace(std::string t) {
    if (style_ != Style::Editable || !active()) return;
    if (selected_ != -1) {
        selected_ = -1;
        changed(Prop::Selected);
    }
    setTextSilently(std::move(t));
}

}  // namespace vadem::ui
