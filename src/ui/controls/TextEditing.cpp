/*
 * Edits the owner control's text in code points and keeps caret and anchor clamped to its length.
 * Each user action builds the new text and hands it to commit(), which passes it through the
 * owner's commitEdit and then checks the result. When the owner holds exactly that text, the prior
 * text becomes the single undo step; otherwise the caret goes to the end and undo is dropped.
 * Every user editing call checks takesEdits() first.
 */
#include "ui/controls/TextEditing.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "text/Utf8.h"
#include "ui/controls/Control.h"
#include "ui/controls/Window.h"

namespace vadem::ui {

int TextEditing::length() const {
    return static_cast<int>(utf8::length(owner_.text()));
}

void TextEditing::place(int caret, int anchor) {
    const int n = length();
    // Out-of-range places clamp: place(-1, 99) on a 5-character text gives 0 and 5.
    caret = std::clamp(caret, 0, n);
    anchor = std::clamp(anchor, 0, n);
    if (caret == caret_ && anchor == anchor_) return;
    caret_ = caret;
    anchor_ = anchor;
    owner_.window().notify(&owner_, Prop::Caret);
}

void TextEditing::textSetByCode() {
    undo_.reset();
    place(length(), length());
}

std::string_view TextEditing::pastedPart(std::string_view text) const {
    // Keeps the text up to the first CR or LF: "ab\ncd" pastes "ab"; a text with neither is kept
    // whole.
    return text.substr(0, text.find_first_of("\r\n"));
}

void TextEditing::userSetCaret(int caret, int anchor) {
    place(caret, anchor);
}

void TextEditing::userSelectAll() {
    place(length(), 0);
}

void TextEditing::commit(std::string next, int caret, int anchor) {
    Before before{owner_.text(), anchor_, caret_};
    commitEdit(next);
    // A handler that changed the text (or a box that took no input) leaves the caret at
    // the end of what the box holds, and nothing to undo.
    if (owner_.text() == next) {
        undo_ = std::move(before);
        // commitEdit may have moved the caret to the end; this puts it where the edit leaves it.
        place(caret, anchor);
    } else {
        textSetByCode();
    }
}

void TextEditing::edit(int from, int to, std::string_view with) {
    const std::string& text = owner_.text();
    // Turns code-point places into byte offsets: in "aé", places 1 and 2 are bytes 1 and 3.
    const std::size_t a = utf8::offsetOf(text, static_cast<std::size_t>(from));
    const std::size_t b = utf8::offsetOf(text, static_cast<std::size_t>(to));
    std::string next;
    next.reserve(text.size() - (b - a) + with.size());
    next.append(text, 0, a).append(with).append(text, b);
    // The caret lands after the inserted text, with no selection.
    const int caret = from + static_cast<int>(utf8::length(with));
    commit(std::move(next), caret, caret);
}

void TextEditing::userType(std::string_view characters) {
    // Each character is its own edit, so commit runs once per character.
    for (const std::string& ch : utf8::characters(characters)) {
        // A handler run by the previous character may have locked or hidden the box.
        if (!takesEdits()) return;
        edit(selectionStart(), selectionEnd(), ch);
    }
}

void TextEditing::userBackspace(int times) {
    for (int i = 0; i < times; ++i) {
        if (!takesEdits()) return;
        // A selection is deleted first and uses up one of `times`.
        if (hasSelection()) {
            edit(selectionStart(), selectionEnd(), {});
        } else if (caret_ > 0) {
            edit(caret_ - 1, caret_, {});
        } else {
            return;
        }
    }
}

void TextEditing::userDelete(int times) {
    for (int i = 0; i < times; ++i) {
        if (!takesEdits()) return;
        if (hasSelection()) {
            edit(selectionStart(), selectionEnd(), {});
        } else if (caret_ < length()) {
            edit(caret_, caret_ + 1, {});
        } else {
            return;
        }
    }
}

namespace {

bool isBlank(char32_t c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::vector<char32_t> codePoints(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();)
        out.push_back(utf8::next(text, i));
    return out;
}

}  // namespace

void TextEditing::userDeleteWordBefore() {
    if (!takesEdits()) return;
    if (hasSelection()) {
        edit(selectionStart(), selectionEnd(), {});
        return;
    }
    const std::vector<char32_t> text = codePoints(owner_.text());
    // Skips blanks, then the word before them. In "ab cd  " with the caret at 7, `at` goes to 5,
    // then to 3, and "cd  " is deleted.
    int at = caret_;
    while (at > 0 && isBlank(text[static_cast<std::size_t>(at - 1)]))
        --at;
    while (at > 0 && !isBlank(text[static_cast<std::size_t>(at - 1)]))
        --at;
    if (at < caret_) edit(at, caret_, {});
}

void TextEditing::userDeleteWordAfter() {
    if (!takesEdits()) return;
    if (hasSelection()) {
        edit(selectionStart(), selectionEnd(), {});
        return;
    }
    const std::vector<char32_t> text = codePoints(owner_.text());
    const int n = static_cast<int>(text.size());
    int at = caret_;
    // Skips the rest of the word, then the blanks after it.
    while (at < n && !isBlank(text[static_cast<std::size_t>(at)]))
        ++at;
    while (at < n && isBlank(text[static_cast<std::size_t>(at)]))
        ++at;
    if (at > caret_) edit(caret_, at, {});
}

void TextEditing::userPaste(std::string_view text) {
    if (!takesEdits()) return;
    const std::string_view part = pastedPart(text);
    // An empty paste still deletes a selection; with none it does nothing.
    if (part.empty() && !hasSelection()) return;
    edit(selectionStart(), selectionEnd(), part);
}

void TextEditing::userReplace(std::string_view text) {
    if (!takesEdits()) return;
    userSelectAll();
    // Over an empty box "select all" selects nothing, yet the replacement is one edit.
    if (text.empty() && !hasSelection()) {
        commit(std::string(), 0, 0);
        return;
    }
    userPaste(text);
}

void TextEditing::userUndo() {
    if (!takesEdits() || !undo_) return;
    Before back = std::move(*undo_);
    // commit stores the current text as the new undo step, so a second undo redoes the edit.
    commit(std::move(back.text), back.caret, back.anchor);
}

}  // namespace vadem::ui
