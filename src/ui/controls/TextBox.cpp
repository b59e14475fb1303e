#include "ui/controls/TextBox.h"

#include <utility>

#include "text/Utf8.h"

namespace vadem::ui {

TextBox::TextBox(Window& w, std::string name, int index, Control* parent, Rect r, Look l, Options o)
    : Control(w, ControlKind::TextBox, std::move(name), index, parent, r, std::move(l)),
      options_(o) {}

void TextBox::setText(std::string t) {
    if (t == text()) return;
    setTextSilently(std::move(t));
    if (onChange) onChange();
}

void TextBox::userType(std::string_view characters) {
    if (options_.locked || !active()) return;
    for (const std::string& ch : utf8::characters(characters)) {
        // A handler run by the previous character may have changed the text: type onto
        // whatever the box holds now, as a user would.
        setText(text() + ch);
    }
}

void TextBox::userBackspace(int times) {
    if (options_.locked || !active()) return;
    for (int i = 0; i < times && !text().empty(); ++i) {
        std::string t = text();
        utf8::popBack(t);
        setText(std::move(t));
    }
}

void TextBox::userReplace(std::string t) {
    if (options_.locked || !active()) return;
    setText(std::move(t));
}

}  // namespace vadem::ui
