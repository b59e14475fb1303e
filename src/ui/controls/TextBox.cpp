/*
 * Edits reach the box's text either from code or from the user through TextEditing, and both paths
 * end in setText. setText ignores the same text; otherwise it resets caret and undo before Change
 * runs.
 */
#include "ui/controls/TextBox.h"

#include <utility>

namespace vadem::ui {

TextBox::TextBox(Window& w, std::string name, int index, Control* parent, Rect r, Look l, Options o)
    : Control(w, ControlKind::TextBox, std::move(name), index, parent, r, std::move(l)),
      TextEditing(static_cast<Control&>(*this)),
      options_(o) {}

void TextBox::setText(std::string t) {
    if (t == text()) return;
    setTextSilently(std::move(t));
    textSetByCode();
    if (onChange) onChange();
}

std::string_view TextBox::pastedPart(std::string_view text) const {
    // A multi-line box keeps the line breaks in a paste.
    return options_.multiLine ? text : TextEditing::pastedPart(text);
}

bool TextBox::takesEdits() const {
    return !options_.locked && active();
}

bool TextBox::userKey(const KeyPress& key) {
    return key.key == Key::Enter && !key.alt && !key.ctrl && !options_.multiLine;
}

}  // namespace vadem::ui
