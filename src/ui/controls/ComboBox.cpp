/*
 * Implements a combo box that holds a list of items and a selected index, where -1 means none.
 * Code selection through select or setText calls onClick only on a change, while a user pick calls
 * it every time. setText selects a matching item, or, only in the editable style, shows free text
 * with nothing selected. commitEdit clears the selection for typed text, and show both sets the
 * text and marks it as set by code.
 */
#include "ui/controls/ComboBox.h"

#include <algorithm>
#include <utility>

#include "ui/controls/Window.h"

namespace vadem::ui {

ComboBox::ComboBox(Window& w, std::string name, int index, Control* parent, Rect r, Look l,
                   Style style, std::vector<std::string> items)
    : Control(w, ControlKind::ComboBox, std::move(name), index, parent, r, std::move(l)),
      TextEditing(static_cast<Control&>(*this)),
      style_(style),
      items_(std::move(items)) {}

void ComboBox::addItem(std::string item) {
    items_.push_back(std::move(item));
    changed(Prop::Items);
}

// Out-of-range or unchanged indices are ignored, so onClick never fires for a repeated pick made
// by code.
void ComboBox::select(int i) {
    if (i < 0 || i >= count() || i == selected_) return;
    selected_ = i;
    show(items_[static_cast<std::size_t>(i)]);
    changed(Prop::Selected);
    if (onClick) onClick();
}

void ComboBox::setText(std::string t) {
    auto it = std::find(items_.begin(), items_.end(), t);
    if (it != items_.end()) {
        select(static_cast<int>(it - items_.begin()));
        return;
    }
    // Unmatched text in a pick-only list leaves the box unchanged.
    if (style_ != Style::Editable) return;  // a pick-only list shows only its entries
    if (selected_ != -1) {
        selected_ = -1;
        changed(Prop::Selected);
    }
    show(std::move(t));
}

void ComboBox::userPick(int i) {
    // An inactive box ignores the pick. The box takes focus before changing, and onClick fires
    // even when the same item is picked again.
    if (!active() || i < 0 || i >= count()) return;
    if (window().focus() != this) window().setFocus(this);
    if (i != selected_) {
        selected_ = i;
        show(items_[static_cast<std::size_t>(i)]);
        changed(Prop::Selected);
    }
    if (onClick) onClick();
}

bool ComboBox::takesEdits() const {
    return style_ == Style::Editable && active();
}

void ComboBox::commitEdit(std::string text) {
    if (selected_ != -1) {
        selected_ = -1;
        changed(Prop::Selected);
    }
    setTextSilently(std::move(text));
}

void ComboBox::show(std::string text) {
    setTextSilently(std::move(text));
    textSetByCode();
}

// Enter without Alt or Ctrl is claimed by the box, and all other keys are passed on.
bool ComboBox::userKey(const KeyPress& key) {
    return key.key == Key::Enter && !key.alt && !key.ctrl;
}

}  // namespace vadem::ui
