#include "winview/EditRouting.h"

#include <commctrl.h>

#include <utility>

#include "winview/WinHandles.h"
#include "winview/WinText.h"

namespace vadem::winview {
namespace {

std::wstring windowText(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring clipboardText(HWND owner) {
    std::wstring text;
    if (!OpenClipboard(owner)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const Locked<const wchar_t> p(data); p.get()) text = p.get();
    }
    CloseClipboard();
    return text;
}

bool ctrlHeld() {
    return GetKeyState(VK_CONTROL) < 0;
}

bool shiftHeld() {
    return GetKeyState(VK_SHIFT) < 0;
}

}  // namespace

void EditRouting::show(const std::string& text, int anchor, int caret) {
    const std::wstring w = wide(text);
    showing_ = true;
    if (windowText(edit_) != w) SetWindowTextW(edit_, w.c_str());
    shownText_ = w;
    shownAnchor_ = toUtf16(w, anchor);
    shownCaret_ = toUtf16(w, caret);
    showing_ = false;
    placeCaret(GetFocus() == edit_);
}

void EditRouting::placeCaret(bool focused) {
    showing_ = true;
    startShown_ = startWhileElsewhere_ && !focused;
    DWORD start = 0, end = 0;
    SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    if (startShown_) {
        if (start != 0 || end != 0) SendMessageW(edit_, EM_SETSEL, 0, 0);
        SendMessageW(edit_, EM_SCROLLCARET, 0, 0);
    } else {
        const auto [a, c] = std::minmax(shownAnchor_, shownCaret_);
        if (static_cast<int>(start) != a || static_cast<int>(end) != c) {
            SendMessageW(edit_, EM_SETSEL, static_cast<WPARAM>(shownAnchor_), shownCaret_);
            SendMessageW(edit_, EM_SCROLLCARET, 0, 0);
        }
        // A text that fits shows whole: the window keeps the scroll a wider text needed (it
        // scrolls a quarter of its width at a time), which a text fitted smaller would lose
        // its start to.
        if (!startWhileElsewhere_ && scrolled()) {
            SendMessageW(edit_, EM_SETSEL, 0, 0);
            SendMessageW(edit_, EM_SCROLLCARET, 0, 0);
            SendMessageW(edit_, EM_SETSEL, static_cast<WPARAM>(shownAnchor_), shownCaret_);
            SendMessageW(edit_, EM_SCROLLCARET, 0, 0);
        }
    }
    showing_ = false;
}

bool EditRouting::scrolled() const {
    if (GetWindowTextLengthW(edit_) == 0) return false;
    RECT format;
    SendMessageW(edit_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const auto first = static_cast<DWORD>(SendMessageW(edit_, EM_POSFROMCHAR, 0, 0));
    return static_cast<short>(LOWORD(first)) < format.left;
}

void EditRouting::setStartWhileElsewhere(bool start) {
    // Called again after each new font: the text may fit now where it did not.
    startWhileElsewhere_ = start;
    placeCaret(GetFocus() == edit_);
}

void EditRouting::changedBehindOurBack() {
    if (showing_ || !model_) return;
    showing_ = true;
    SetWindowTextW(edit_, shownText_.c_str());
    showing_ = false;
    placeCaret(GetFocus() == edit_);
}

bool EditRouting::readOnly() const {
    return (GetWindowLongW(edit_, GWL_STYLE) & ES_READONLY) != 0;
}

std::pair<int, int> EditRouting::selection() const {
    // A box showing its start for the eye still has its caret where the model put it.
    if (startShown_)
        return {toCharacters(shownText_, shownAnchor_), toCharacters(shownText_, shownCaret_)};
    DWORD start = 0, end = 0;
    SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    int anchor = static_cast<int>(start), caret = static_cast<int>(end);
    // The window does not say at which end its caret is: where the selection still starts
    // at the anchor the model knows, the caret is at the other end.
    if (anchor != caret && caret == shownAnchor_) std::swap(anchor, caret);
    const std::wstring text = windowText(edit_);
    return {toCharacters(text, anchor), toCharacters(text, caret)};
}

void EditRouting::edit(const std::function<void(ui::TextEditing&)>& f) {
    if (!model_) return;
    const auto [anchor, caret] = selection();
    ui::TextEditing* model = model_;
    host_.userAction([model, caret, anchor, &f] {
        model->userSetCaret(caret, anchor);
        f(*model);
    });
}

void EditRouting::reportCaret() {
    if (showing_ || !model_) return;
    const auto [anchor, caret] = selection();
    if (anchor == model_->anchor() && caret == model_->caret()) return;
    edit([](ui::TextEditing&) {});
}

void EditRouting::type(std::wstring_view chars) {
    edit([t = utf8(chars)](ui::TextEditing& m) { m.userType(t); });
}

void EditRouting::paste() {
    edit([t = utf8(clipboardText(edit_))](ui::TextEditing& m) { m.userPaste(t); });
}

void EditRouting::cut() {
    // A read-only box keeps its text, and a cut that cuts nothing copies nothing.
    const auto [anchor, caret] = selection();
    if (anchor == caret || readOnly()) return;
    DefSubclassProc(edit_, WM_COPY, 0, 0);
    edit([](ui::TextEditing& m) { m.userBackspace(1); });
}

bool EditRouting::message(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    result = 0;
    switch (msg) {
        case WM_CHAR: {
            const auto ch = static_cast<wchar_t>(wp);
            if (ch >= 0xD800 && ch <= 0xDBFF) {
                pendingHigh_ = ch;
                return true;
            }
            if (ch >= 0xDC00 && ch <= 0xDFFF) {
                if (pendingHigh_) type(std::wstring{pendingHigh_, ch});
                pendingHigh_ = 0;
                return true;
            }
            pendingHigh_ = 0;
            switch (ch) {
                case 0x08:  // Backspace
                    edit([](ui::TextEditing& m) { m.userBackspace(1); });
                    return true;
                case 0x7F:  // Ctrl+Backspace: the word before the caret
                    edit([](ui::TextEditing& m) { m.userDeleteWordBefore(); });
                    return true;
                case 0x16:  // Ctrl+V
                    paste();
                    return true;
                case 0x18:  // Ctrl+X
                    cut();
                    return true;
                case 0x1A:  // Ctrl+Z
                    edit([](ui::TextEditing& m) { m.userUndo(); });
                    return true;
                case 0x01:  // Ctrl+A
                    SendMessageW(edit_, EM_SETSEL, 0, -1);
                    reportCaret();
                    return true;
                case 0x03:  // Ctrl+C: the window's own
                    return false;
                default:
                    break;
            }
            // Control characters type nothing (Enter is the model's: it confirms nothing in
            // these boxes).
            if (ch < 0x20) return true;
            type(std::wstring(1, ch));
            return true;
        }
        case WM_PASTE:
            paste();
            return true;
        case WM_CUT:
            cut();
            return true;
        case WM_CLEAR:
            edit([](ui::TextEditing& m) { m.userDelete(1); });
            return true;
        case WM_UNDO:
        case EM_UNDO:
            edit([](ui::TextEditing& m) { m.userUndo(); });
            result = TRUE;
            return true;
        case WM_KEYDOWN:
            if (wp == VK_DELETE && shiftHeld()) {
                cut();
                return true;
            }
            if (wp == VK_INSERT && shiftHeld()) {
                paste();
                return true;
            }
            if (wp == VK_DELETE) {
                if (ctrlHeld())
                    edit([](ui::TextEditing& m) { m.userDeleteWordAfter(); });
                else
                    edit([](ui::TextEditing& m) { m.userDelete(1); });
                return true;
            }
            // Moving and selecting: the window's own, then reported.
            result = DefSubclassProc(edit_, msg, wp, lp);
            reportCaret();
            return true;
        case WM_SETFOCUS:
            // The user comes back to where the caret was.
            if (startWhileElsewhere_) placeCaret(true);
            return false;
        case WM_KILLFOCUS:
            result = DefSubclassProc(edit_, msg, wp, lp);
            if (startWhileElsewhere_) placeCaret(false);
            return true;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_MOUSEMOVE:
            result = DefSubclassProc(edit_, msg, wp, lp);
            if (msg != WM_MOUSEMOVE || (wp & MK_LBUTTON)) reportCaret();
            return true;
        default:
            return false;
    }
}

}  // namespace vadem::winview
