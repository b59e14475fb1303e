#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "ui/controls/TextEditing.h"
#include "winview/NativeHost.h"

namespace vadem::winview {

// An EDIT window that edits nothing itself: every typed character, Backspace, Delete,
// paste, cut and undo goes to the model's TextEditing as the user's edit, and the window
// shows the text, caret and selection the model then holds. Characters arrive as the
// system's input layout makes them (WM_CHAR), so Arabic is typed by Windows' own layout.
// Moving the caret and selecting stay the window's; where the user puts them is reported.
class EditRouting {
public:
    EditRouting(NativeHost& host, ui::TextEditing& model) : host_(host), model_(&model) {}

    void attach(HWND edit) { edit_ = edit; }
    HWND edit() const { return edit_; }
    void detach() { model_ = nullptr; }

    // Shows the model's text and selection (positions in characters).
    void show(const std::string& text, int anchor, int caret);
    // The edit window's messages; true when handled here.
    bool message(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
    // The window changed its text by a way not routed here: the model's text comes back.
    void changedBehindOurBack();
    // A text too wide for the box shows its start while the focus is elsewhere, rather than
    // the end the caret keeps in view (a price box showing "1.75" of 1601.75); one that fits
    // shows whole. Called with each font fitted to the text.
    void setStartWhileElsewhere(bool start);

private:
    void edit(const std::function<void(ui::TextEditing&)>& f);
    void reportCaret();
    void paste();
    void cut();
    void type(std::wstring_view chars);
    // The selection the window shows, as the model counts: anchor and caret.
    std::pair<int, int> selection() const;
    bool readOnly() const;
    // Puts the window's caret and selection where the model has them, or, the focus being
    // elsewhere, at the start (see setStartWhileElsewhere); the model is told nothing.
    void placeCaret(bool focused);
    // Whether the window has scrolled its text's start out of view.
    bool scrolled() const;

    NativeHost& host_;
    ui::TextEditing* model_;
    HWND edit_ = nullptr;
    bool showing_ = false;
    std::wstring shownText_;
    int shownAnchor_ = 0;
    int shownCaret_ = 0;
    wchar_t pendingHigh_ = 0;  // the first half of a character beyond the first plane
    bool startWhileElsewhere_ = false;
    bool startShown_ = false;  // the window's caret is at the start for the eye only
};

}  // namespace vadem::winview
