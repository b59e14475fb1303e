#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vadem::ui {

class Control;

// The user's editing of a box's text: the caret, the selection and every edit that keys
// and pastes make. It is the one way in for a user's edit, whoever reports it (a view's
// widget, the scenario runner, a test), so that every view edits alike and a widget only
// shows the text and caret held here. Positions count characters, never bytes.
class TextEditing {
public:
    TextEditing(const TextEditing&) = delete;
    TextEditing& operator=(const TextEditing&) = delete;

    // The selection runs from the anchor to the caret; equal, nothing is selected.
    int caret() const { return caret_; }
    int anchor() const { return anchor_; }
    int selectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    int selectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    bool hasSelection() const { return caret_ != anchor_; }
    bool canUndo() const { return undo_.has_value(); }

    // The user places the caret or selects (clamped to the text); the text stays.
    void userSetCaret(int caret, int anchor);
    void userSetCaret(int caret) { userSetCaret(caret, caret); }
    void userSelectAll();

    // Each character replaces the selection or goes in at the caret: one change each. A
    // handler run by one character may change the text; the next goes into what it left.
    void userType(std::string_view characters);
    // Backspace: the selection, else the character before the caret; one change a press.
    void userBackspace(int times = 1);
    // Delete: the selection, else the character after the caret; one change a press.
    void userDelete(int times = 1);
    // Ctrl+Backspace: the selection, else the word before the caret with the blanks
    // between it and the caret; one change.
    void userDeleteWordBefore();
    // Ctrl+Delete: the selection, else the rest of the word at the caret and the blanks
    // after it, so that the caret stands at the next word; one change. A word is a run of
    // characters without a blank, whatever its script: one rule in every view.
    void userDeleteWordAfter();
    // A paste replaces the selection with the pasted text: one change. A paste of nothing
    // over no selection changes nothing.
    void userPaste(std::string_view text);
    // Select all and paste: the whole text replaced, one change.
    void userReplace(std::string_view text);
    // Takes back the last edit; undoing again takes back the undo. A text set by code
    // leaves nothing to undo.
    void userUndo();

protected:
    explicit TextEditing(Control& owner) : owner_(owner) {}
    ~TextEditing() = default;

    // Whether the user can edit now (not locked, an editable kind, shown and enabled).
    virtual bool takesEdits() const = 0;
    // Makes `text` the box's text as the user's edit (its events run).
    virtual void commitEdit(std::string text) = 0;
    // Code set the text: the caret goes to its end and there is nothing to undo.
    void textSetByCode();
    // What of a pasted text goes into the box. A single-line box, as on the design's
    // platform, keeps the text before the first CR or LF, blanks and all (matching is
    // exact); a text that begins with a line break pastes nothing.
    virtual std::string_view pastedPart(std::string_view text) const;

private:
    struct Before {
        std::string text;
        int anchor = 0;
        int caret = 0;
    };

    int length() const;
    void place(int caret, int anchor);
    // Replaces the characters [from, to) with `with` and leaves the caret after it.
    void edit(int from, int to, std::string_view with);
    void commit(std::string next, int caret, int anchor);

    Control& owner_;
    int caret_ = 0;
    int anchor_ = 0;
    std::optional<Before> undo_;
};

}  // namespace vadem::ui
