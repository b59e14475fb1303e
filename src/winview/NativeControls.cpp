// One mirror per kind of control: text box, multi-line box, list, combo box, button,
// label, and panel (with its picture, if any).
#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <string>
#include <utility>

#include "ui/common/ViewLayout.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ListBox.h"
#include "ui/controls/TextBox.h"
#include "winview/Dpi.h"
#include "winview/EditRouting.h"
#include "winview/NativeControl.h"
#include "winview/WinArtwork.h"
#include "winview/WinFonts.h"
#include "winview/WinHandles.h"
#include "winview/WinText.h"
#include "winview/WindowClasses.h"

namespace vadem::winview {
namespace {

using ui::Prop;

DWORD alignStyle(ui::Align a, DWORD left, DWORD center, DWORD right) {
    switch (a) {
        case ui::Align::Center:
            return center;
        case ui::Align::Right:
            return right;
        case ui::Align::Left:
            break;
    }
    return left;
}

bool releasedInside(HWND hwnd, LPARAM lp) {
    RECT r;
    GetClientRect(hwnd, &r);
    return PtInRect(&r, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}) != 0;
}

int lineHeight(HWND hwnd, HFONT font) {
    const WindowDC dc(hwnd);
    const Selected selected(dc.get(), font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc.get(), &tm);
    return tm.tmHeight;
}

// Fills with a colour through the device context's own brush: no brush made per paint.
void fill(HDC dc, const RECT& r, COLORREF colour) {
    SetDCBrushColor(dc, colour);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// Nothing of the control shows (the intro panel covers it): drawing it, and fitting its
// caption's font for that, would be lost. It is drawn when uncovered.
bool outOfSight(HDC dc) {
    RECT clip;
    return GetClipBox(dc, &clip) == NULLREGION;
}

COLORREF colorRef(ui::Rgb c) {
    return RGB(c.r, c.g, c.b);
}

// The designed boxes are narrow (a price box is 45 pixels at 96 dpi): the margins an edit
// takes from its font's info scrolled the first digit of "48.25" out of view. A pixel on
// each side leaves the designed texts whole, as the Linux view shows them. An edit takes
// its font's margins again with each new font, so this follows every WM_SETFONT.
void tightMargins(HWND edit) {
    SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(1, 1));
}

// The pixels across an edit has for its text, its margins made tight: a text no wider is
// shown whole.
int textRoom(HWND edit) {
    tightMargins(edit);
    RECT format;
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    return static_cast<int>(format.right - format.left);
}

// The multi-line box shows paragraphs: its window wants CR LF, and a lone CR (some texts
// end lines CR CR LF) would show as a mark of its own.
std::wstring displayParagraphs(const std::string& text) {
    const std::wstring w = wide(text);
    std::wstring out;
    out.reserve(w.size() + w.size() / 16);
    for (wchar_t c : w) {
        if (c == L'\r') continue;
        if (c == L'\n') out += L'\r';
        out += c;
    }
    return out;
}

class TextBoxMirror final : public NativeControl {
public:
    TextBoxMirror(ui::TextBox& box, HWND parent, NativeHost& host)
        : NativeControl(box, host), box_(box), routing_(host, box) {
        const ui::TextBoxOptions& o = box.options();
        DWORD style = ES_AUTOHSCROLL | alignStyle(box.look().align, ES_LEFT, ES_CENTER, ES_RIGHT);
        if (o.locked) style |= ES_READONLY;
        DWORD ex = WS_EX_CLIENTEDGE;
        if (o.rightToLeft) ex |= WS_EX_RTLREADING;
        routing_.attach(create(L"EDIT", style, ex, parent));
    }

    void detach() override {
        routing_.detach();
        NativeControl::detach();
    }

    void command(WORD code) override {
        if (code == EN_CHANGE) routing_.changedBehindOurBack();
    }

    bool message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
        if (NativeControl::message(hwnd, msg, wp, lp, result)) return true;
        if (msg == WM_LBUTTONUP && releasedInside(hwnd, lp)) {
            result = DefSubclassProc(hwnd, msg, wp, lp);
            ui::TextBox* box = &box_;
            host().userAction([box] { box->userClick(); });
            return true;
        }
        return routing_.message(msg, wp, lp, result);
    }

protected:
    bool fontFollowsText() const override { return true; }
    void applyContent(ui::PropSet changed) override {
        if (changed.hasAny({Prop::Text, Prop::Caret}))
            routing_.show(box_.text(), box_.anchor(), box_.caret());
    }

    void applyFont(HFONT /*designed*/) override {
        const FittedBox fitted = fittedBox(designedFont(), wide(box_.text()), textRoom(hwnd()));
        NativeControl::applyFont(fitted.font);
        tightMargins(hwnd());
        routing_.setStartWhileElsewhere(fitted.cut);
        setCut(fitted.cut);
    }

private:
    ui::TextBox& box_;
    EditRouting routing_;
};

class TextAreaMirror final : public NativeControl {
public:
    TextAreaMirror(ui::TextBox& box, HWND parent, NativeHost& host)
        : NativeControl(box, host), box_(box) {
        const ui::TextBoxOptions& o = box.options();
        DWORD style = ES_MULTILINE | ES_AUTOVSCROLL |
                      alignStyle(box.look().align, ES_LEFT, ES_CENTER, ES_RIGHT);
        if (o.locked) style |= ES_READONLY;
        if (o.scrollBars) style |= WS_VSCROLL;
        DWORD ex = WS_EX_CLIENTEDGE;
        if (o.rightToLeft) ex |= WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR;
        create(L"EDIT", style, ex, parent);
    }

    void command(WORD code) override {
        // The program's multi-line boxes are read-only texts; one the user could edit
        // hands its whole text over as one replacement.
        if (code != EN_CHANGE || showing_ || box_.options().locked) return;
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd())) + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            GetWindowTextW(hwnd(), text.data(), static_cast<int>(text.size()))));
        ui::TextBox* model = &box_;
        host().userAction([model, t = utf8(text)] { model->userReplace(t); });
    }

protected:
    bool captioned() const override { return true; }

    void applyContent(ui::PropSet changed) override {
        if (!changed.has(Prop::Text)) return;
        showing_ = true;
        SetWindowTextW(hwnd(), displayParagraphs(box_.text()).c_str());
        SendMessageW(hwnd(), EM_SETSEL, 0, 0);
        SendMessageW(hwnd(), EM_SCROLLCARET, 0, 0);
        showing_ = false;
    }

private:
    ui::TextBox& box_;
    bool showing_ = false;
};

// A list of up to 13,000 entries: the window holds no strings, only their number, and
// paints the rows on screen from the model, so that a new result is one message.
class ListBoxMirror final : public NativeControl {
public:
    ListBoxMirror(ui::ListBox& box, HWND parent, NativeHost& host)
        : NativeControl(box, host), box_(box) {
        create(L"LISTBOX",
               LBS_NODATA | LBS_OWNERDRAWFIXED | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL,
               WS_EX_CLIENTEDGE, parent);
    }

    void command(WORD code) override {
        if (code != LBN_SELCHANGE || applying_) return;
        const int row = static_cast<int>(SendMessageW(hwnd(), LB_GETCURSEL, 0, 0));
        if (row < 0) return;
        ui::ListBox* model = &box_;
        host().userAction([model, row] { model->userSelect(row); });
    }

    bool drawItem(const DRAWITEMSTRUCT& item) override {
        if (item.itemID == static_cast<UINT>(-1) || static_cast<int>(item.itemID) >= box_.count())
            return true;
        const bool selected = item.itemState & ODS_SELECTED;
        const ui::Look& look = box_.look();
        const COLORREF back = selected    ? GetSysColor(COLOR_HIGHLIGHT)
                              : look.back ? colorRef(*look.back)
                                          : GetSysColor(COLOR_WINDOW);
        const COLORREF fore = selected    ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                              : look.fore ? colorRef(*look.fore)
                                          : GetSysColor(COLOR_WINDOWTEXT);
        HDC dc = item.hDC;
        SetBkColor(dc, back);
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &item.rcItem, nullptr, 0, nullptr);
        SetTextColor(dc, fore);
        SetBkMode(dc, TRANSPARENT);
        // Asked only for the rows on screen: the texts of a long result are never all made.
        const std::wstring text = wide(box_.text(static_cast<int>(item.itemID)));
        RECT r = item.rcItem;
        r.left += 2;
        UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER;
        // An Arabic entry (the not-found notice) in a face that has its letters.
        const bool arabic = hasArabic(text);
        if (arabic) format |= DT_RTLREADING;
        FontRequest arabicFont = designedFont();
        arabicFont.arabicText = true;
        const Selected font(dc, arabic ? fontFor(arabicFont) : GetCurrentObject(dc, OBJ_FONT));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
        if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &item.rcItem);
        return true;
    }

    bool message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
        if (NativeControl::message(hwnd, msg, wp, lp, result)) return true;
        if (msg == WM_LBUTTONDOWN) {
            // A click on the entry already selected changes nothing in the window, yet it
            // is a selection.
            const auto hit = static_cast<DWORD>(SendMessageW(hwnd, LB_ITEMFROMPOINT, 0, lp));
            const int before = static_cast<int>(SendMessageW(hwnd, LB_GETCURSEL, 0, 0));
            result = DefSubclassProc(hwnd, msg, wp, lp);
            const int row = LOWORD(hit);
            if (HIWORD(hit) == 0 && row == before && control()) {
                ui::ListBox* model = &box_;
                host().userAction([model, row] { model->userSelect(row); });
            }
            return true;
        }
        if (msg == WM_CONTEXTMENU) {
            POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            return showContextMenu(p);
        }
        if (msg == WM_MOUSEMOVE) {
            // The entry under the pointer shows its product; elsewhere the list's own tip.
            const auto hit = static_cast<DWORD>(SendMessageW(hwnd, LB_ITEMFROMPOINT, 0, lp));
            const int entry = HIWORD(hit) == 0 ? static_cast<int>(LOWORD(hit)) : -1;
            if (entry != tipEntry_) {
                tipEntry_ = entry;
                std::string tip =
                    entry >= 0 && entry < box_.count() ? box_.entryToolTip(entry) : std::string();
                if (tip.empty()) tip = box_.toolTip();
                host().setToolTip(hwnd, wide(tip));
            }
        }
        return false;
    }

protected:
    void applyContent(ui::PropSet changed) override {
        applying_ = true;
        // One message for all the entries an action listed, whatever their number.
        if (changed.has(Prop::Items)) {
            tipEntry_ = -1;
            SendMessageW(hwnd(), LB_SETCOUNT, static_cast<WPARAM>(box_.count()), 0);
            InvalidateRect(hwnd(), nullptr, TRUE);
        }
        if (changed.hasAny({Prop::Items, Prop::Selected}))
            SendMessageW(hwnd(), LB_SETCURSEL, static_cast<WPARAM>(box_.selected()), 0);
        applying_ = false;
    }

    void applyFont(HFONT font) override {
        NativeControl::applyFont(font);
        SendMessageW(hwnd(), LB_SETITEMHEIGHT, 0, lineHeight(hwnd(), font) + 1);
    }

private:
    ui::ListBox& box_;
    bool applying_ = false;
    int tipEntry_ = -1;
};

class ComboBoxMirror final : public NativeControl {
public:
    bool listDropped() const override {
        return SendMessageW(hwnd(), CB_GETDROPPEDSTATE, 0, 0) != 0;
    }

    ComboBoxMirror(ui::ComboBox& box, HWND parent, NativeHost& host)
        : NativeControl(box, host), box_(box), routing_(host, box) {
        const bool editable = box.style() == ui::ComboBox::Style::Editable;
        create(L"COMBOBOX",
               (editable ? CBS_DROPDOWN | CBS_AUTOHSCROLL : CBS_DROPDOWNLIST) | CBS_HASSTRINGS |
                   WS_VSCROLL,
               0, parent);
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        GetComboBoxInfo(hwnd(), &info);
        list_ = info.hwndList;
        if (editable && info.hwndItem) {
            routing_.attach(info.hwndItem);
            subclass(info.hwndItem);
        }
    }

    HWND part() const override { return routing_.edit(); }
    HWND list() const { return list_; }

    void detach() override {
        routing_.detach();
        NativeControl::detach();
    }

    void command(WORD code) override {
        if (applying_) return;
        switch (code) {
            case CBN_DROPDOWN:
                dropped_ = true;
                return;
            case CBN_CLOSEUP:
                dropped_ = false;
                return;
            case CBN_SELCHANGE:
                // Moving through the open list is not yet a choice.
                if (dropped_) return;
                break;
            case CBN_SELENDOK:
                // The user chose from the open list, also the entry already chosen.
                if (!dropped_) return;
                break;
            case CBN_EDITCHANGE:
                routing_.changedBehindOurBack();
                return;
            default:
                return;
        }
        const int index = static_cast<int>(SendMessageW(hwnd(), CB_GETCURSEL, 0, 0));
        if (index < 0) return;
        ui::ComboBox* model = &box_;
        host().userAction([model, index] { model->userPick(index); });
    }

    bool message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
        if (msg == WM_KEYDOWN && (wp == VK_RETURN || wp == VK_ESCAPE) &&
            SendMessageW(this->hwnd(), CB_GETDROPPEDSTATE, 0, 0)) {
            // The open list's own keys, before the window's (Esc would close a panel
            // behind it): Enter chooses the entry marked, Esc closes the list unchosen.
            closeList(wp == VK_RETURN);
            MSG typed;
            while (PeekMessageW(&typed, hwnd, WM_CHAR, WM_CHAR, PM_REMOVE)) {
            }
            result = 0;
            return true;
        }
        if (NativeControl::message(hwnd, msg, wp, lp, result)) return true;
        if (hwnd != routing_.edit()) return false;
        if (msg == WM_LBUTTONUP && releasedInside(hwnd, lp)) {
            result = DefSubclassProc(hwnd, msg, wp, lp);
            ui::ComboBox* box = &box_;
            host().userAction([box] { box->userClick(); });
            return true;
        }
        return routing_.message(msg, wp, lp, result);
    }

protected:
    void applyGeometry() override {
        // The window of a combo box includes its open list: its entries below the field.
        const PixelRect r = twipsToPixels(control()->rect(), host().dpi(), host().scale());
        const int entry = font() ? lineHeight(hwnd(), font()) + 2 : r.height;
        SetWindowPos(hwnd(), nullptr, r.left, r.top, r.width,
                     r.height + ui::layout::kComboVisibleRows * entry + 2,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }

    bool fontFollowsText() const override { return routing_.edit() != nullptr; }

    void applyFont(HFONT font) override {
        NativeControl::applyFont(font);
        if (HWND edit = routing_.edit()) {
            // The typed text's fitting is the field's alone: the list keeps the designed font.
            const FittedBox fitted = fittedBox(designedFont(), wide(box_.text()), textRoom(edit));
            if (reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)) != fitted.font)
                SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(fitted.font), TRUE);
            tightMargins(edit);
            routing_.setStartWhileElsewhere(fitted.cut);
            setCut(fitted.cut);
        }
        applyGeometry();
    }

    void applyContent(ui::PropSet changed) override {
        applying_ = true;
        if (changed.has(Prop::Items)) {
            bool same = SendMessageW(hwnd(), CB_GETCOUNT, 0, 0) == box_.count();
            for (int i = 0; same && i < box_.count(); ++i) {
                const std::wstring want = wide(box_.items()[static_cast<std::size_t>(i)]);
                std::wstring have(
                    static_cast<std::size_t>(SendMessageW(hwnd(), CB_GETLBTEXTLEN, i, 0)) + 1,
                    L'\0');
                have.resize(static_cast<std::size_t>(
                    SendMessageW(hwnd(), CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(have.data()))));
                same = have == want;
            }
            if (!same) {
                SendMessageW(hwnd(), CB_RESETCONTENT, 0, 0);
                for (const std::string& s : box_.items())
                    SendMessageW(hwnd(), CB_ADDSTRING, 0,
                                 reinterpret_cast<LPARAM>(wide(s).c_str()));
            }
        }
        if (changed.hasAny({Prop::Items, Prop::Selected, Prop::Text})) {
            // The shown text of a pick-only box is its selected entry.
            if (SendMessageW(hwnd(), CB_GETCURSEL, 0, 0) != box_.selected() || !routing_.edit())
                SendMessageW(hwnd(), CB_SETCURSEL, static_cast<WPARAM>(box_.selected()), 0);
        }
        if (routing_.edit() &&
            changed.hasAny({Prop::Items, Prop::Selected, Prop::Text, Prop::Caret}))
            routing_.show(box_.text(), box_.anchor(), box_.caret());
        applying_ = false;
    }

private:
    void closeList(bool choose) {
        const int index = static_cast<int>(SendMessageW(hwnd(), CB_GETCURSEL, 0, 0));
        applying_ = true;
        SendMessageW(hwnd(), CB_SHOWDROPDOWN, FALSE, 0);
        applying_ = false;
        dropped_ = false;
        if (choose && index >= 0) {
            ui::ComboBox* model = &box_;
            host().userAction([model, index] { model->userPick(index); });
            return;
        }
        // Moving through the list showed its entries in the box: the model's come back.
        applyContent({Prop::Selected, Prop::Text});
    }

    ui::ComboBox& box_;
    EditRouting routing_;
    HWND list_ = nullptr;
    bool dropped_ = false;
    bool applying_ = false;
};

class ButtonMirror final : public NativeControl {
public:
    ButtonMirror(ui::Button& button, HWND parent, NativeHost& host) : NativeControl(button, host) {
        create(L"BUTTON", BS_OWNERDRAW, 0, parent);
    }

    void command(WORD code) override {
        if (code != BN_CLICKED) return;
        ui::Control* c = control();
        host().userAction([c] { c->userClick(); });
    }

    bool message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
        if (NativeControl::message(hwnd, msg, wp, lp, result)) return true;
        // The button reports press and release, and keeps its own handling: its click
        // comes as its notification, after the release.
        ui::Control* c = control();
        if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
            host().userAction([c] { c->userMouseDown(); });
        } else if (msg == WM_LBUTTONUP) {
            host().userAction([c] { c->userMouseUp(); });
        } else if (msg == WM_MOUSEMOVE) {
            host().userAction([c] { c->userMouseMove(); });
        }
        return false;
    }

    bool drawItem(const DRAWITEMSTRUCT& item) override {
        if (outOfSight(item.hDC)) return true;
        fontBeforeDrawing();
        HDC dc = item.hDC;
        RECT r = item.rcItem;
        const ui::Look& look = control()->look();
        const bool pressed = item.itemState & ODS_SELECTED;
        fill(dc, r, look.back ? colorRef(*look.back) : GetSysColor(COLOR_BTNFACE));
        DrawEdge(dc, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        const std::wstring text = wide(control()->text());
        RECT area = r;
        InflateRect(&area, -ui::layout::kButtonInsetX / 2, -ui::layout::kButtonInsetY / 2);
        if (pressed) OffsetRect(&area, 1, 1);
        const Selected selected(dc, font());
        UINT format = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;
        if (readsRightToLeft(text)) format |= DT_RTLREADING;
        RECT need = area;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &need, format | DT_CALCRECT);
        // Centred down as well as across, however many lines the caption takes.
        const int lift = std::max(0L, ((area.bottom - area.top) - (need.bottom - need.top)) / 2);
        area.top += lift;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, !control()->enabled() ? GetSysColor(COLOR_GRAYTEXT)
                         : look.fore           ? colorRef(*look.fore)
                                               : GetSysColor(COLOR_BTNTEXT));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
        if (item.itemState & ODS_FOCUS) {
            RECT f = r;
            InflateRect(&f, -3, -3);
            DrawFocusRect(dc, &f);
        }
        return true;
    }

protected:
    bool captioned() const override { return true; }
    bool fontWaitsForDrawing() const override { return true; }

    void applyContent(ui::PropSet changed) override {
        if (changed.has(Prop::Text)) {
            SetWindowTextW(hwnd(), wide(control()->text()).c_str());
            InvalidateRect(hwnd(), nullptr, FALSE);
        }
    }

    void applyFont(HFONT /*designed*/) override {
        const PixelRect box = twipsToPixels(control()->rect(), host().dpi(), host().scale());
        NativeControl::applyFont(fittedFont(designedFont(), wide(control()->text()),
                                            box.width - ui::layout::kButtonInsetX,
                                            box.height - ui::layout::kButtonInsetY));
        InvalidateRect(hwnd(), nullptr, FALSE);
    }
};

// The colour a control without its own background shows: the nearest container's.
COLORREF colourBehind(const ui::Control& c, const ui::Look& windowLook) {
    for (const ui::Control* p = c.parent(); p; p = p->parent()) {
        if (p->look().back) return colorRef(*p->look().back);
    }
    return windowLook.back ? colorRef(*windowLook.back) : GetSysColor(COLOR_BTNFACE);
}

// Arabic captions are read right to left, where the designed "left" is the reading start.
UINT textAlign(ui::Align a, bool rightToLeft) {
    switch (a) {
        case ui::Align::Center:
            return DT_CENTER;
        case ui::Align::Right:
            return rightToLeft ? DT_LEFT : DT_RIGHT;
        case ui::Align::Left:
            break;
    }
    return rightToLeft ? DT_RIGHT : DT_LEFT;
}

// Labels draw themselves: their caption wrapped in the part of the label that shows, in
// the font fitted to it, shaped and read right to left by the system when it is Arabic.
class LabelMirror final : public NativeControl {
public:
    LabelMirror(ui::Label& label, HWND parent, NativeHost& host) : NativeControl(label, host) {
        create(L"STATIC", SS_OWNERDRAW | SS_NOTIFY | (label.look().border ? WS_BORDER : 0), 0,
               parent);
    }

    bool message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
        if (NativeControl::message(hwnd, msg, wp, lp, result)) return true;
        return ownMouse(msg, lp);
    }

    bool drawItem(const DRAWITEMSTRUCT& item) override {
        if (outOfSight(item.hDC)) return true;
        fontBeforeDrawing();
        HDC dc = item.hDC;
        const RECT r = item.rcItem;
        const ui::Control& c = *control();
        const ui::Look& look = c.look();
        const COLORREF back = look.back && !look.transparent ? colorRef(*look.back)
                                                             : colourBehind(c, host().windowLook());
        SetBkColor(dc, back);
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
        const std::wstring& text = shown_;
        if (text.empty()) return true;
        const RECT area = shownPart(r);
        const bool rightToLeft = readsRightToLeft(text);
        UINT format = DT_WORDBREAK | DT_NOPREFIX | textAlign(look.align, rightToLeft);
        if (rightToLeft) format |= DT_RTLREADING;
        const Selected selected(dc, font());
        RECT place = area;
        // A line taller than its label is centred on it, so that both ends lose alike.
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        if (tm.tmHeight > area.bottom - area.top) {
            place.top = area.top - (tm.tmHeight - (area.bottom - area.top)) / 2;
            place.bottom = place.top + tm.tmHeight;
        }
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, !c.enabled() ? GetSysColor(COLOR_GRAYTEXT)
                         : look.fore  ? colorRef(*look.fore)
                                      : GetSysColor(COLOR_WINDOWTEXT));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place, format);
        return true;
    }

protected:
    bool captioned() const override { return true; }
    // A label sized to its caption takes its font at once: its size follows from it.
    bool fontWaitsForDrawing() const override { return !control()->look().autoSize; }

    void applyContent(ui::PropSet changed) override {
        if (!changed.has(Prop::Text)) return;
        show(wide(control()->text()));
    }

    void applyFont(HFONT /*designed*/) override {
        const ui::Look& look = control()->look();
        const std::wstring text = wide(control()->text());
        const PixelRect box = twipsToPixels(control()->rect(), host().dpi(), host().scale());
        if (look.autoSize) {
            // Sized to its caption: it grows from its left edge where even the narrowest
            // drawing of the caption would not fit the designed width.
            FontRequest natural = designedFont();
            natural.arabicText = hasArabic(text);
            natural.latinToo = hasLatin(text);
            SIZE size{};
            {
                const WindowDC dc(hwnd());
                const Selected selected(dc.get(), fontFor(natural));
                GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
            }
            const int frame = look.border ? GetSystemMetrics(SM_CXBORDER) : 0;
            const int narrowest =
                ui::layout::narrowestCaptionedWidth(static_cast<int>(size.cx), frame);
            SetWindowPos(hwnd(), nullptr, 0, 0,
                         std::max(box.width, std::min(narrowest, roomToTheRight(box))), box.height,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        RECT r;
        GetClientRect(hwnd(), &r);
        const RECT area = shownPart(r);
        const FittedLabel fitted =
            fittedLabel(designedFont(), text, area.right - area.left, area.bottom - area.top);
        NativeControl::applyFont(fitted.font);
        show(fitted.shown);
        setCut(fitted.cut);
    }

private:
    // What the label draws, its caption or the start of it marked cut, is its window's text.
    void show(std::wstring text) {
        if (text != shown_) SetWindowTextW(hwnd(), text.c_str());
        shown_ = std::move(text);
        InvalidateRect(hwnd(), nullptr, FALSE);
    }

    // How wide a label sized to its caption may grow: up to the next control on its line,
    // or its panel's edge. Grown over a neighbour, the one above in the stacking cut the
    // other's caption (the campaign's first topic lost its last word); what does not fit
    // is fitted smaller instead.
    int roomToTheRight(const PixelRect& box) const {
        RECT outer;
        GetClientRect(GetParent(hwnd()), &outer);
        int right = outer.right;
        const ui::Control* parent = control()->parent();
        if (!parent) return right - box.left;
        for (const ui::Control* s : parent->children()) {
            if (s == control() || !s->visible()) continue;
            const PixelRect r = twipsToPixels(s->rect(), host().dpi(), host().scale());
            const bool sameLine = r.top < box.top + box.height && r.top + r.height > box.top;
            if (sameLine && r.left >= box.left + box.width / 2) right = std::min(right, r.left);
        }
        return right - box.left;
    }

    // A label reaching past its container (the status line past its strip) lays its text
    // out in the part that shows: centred there, its start kept in view.
    RECT shownPart(RECT r) const {
        HWND parent = GetParent(hwnd());
        RECT outer;
        GetClientRect(parent, &outer);
        MapWindowPoints(parent, hwnd(), reinterpret_cast<POINT*>(&outer), 2);
        RECT shown;
        return IntersectRect(&shown, &r, &outer) ? shown : r;
    }

    std::wstring shown_;
};

class PanelMirror final : public NativeControl {
public:
    PanelMirror(ui::Panel& panel, HWND parent, NativeHost& host)
        : NativeControl(panel, host), picture_(panel.picture()) {
        create(kPanelClass, WS_CLIPCHILDREN | (panel.look().border ? WS_BORDER : 0), 0, parent);
    }

    bool message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
        if (NativeControl::message(hwnd, msg, wp, lp, result)) return true;
        if (msg == WM_ERASEBKGND) {
            result = 1;
            return true;
        }
        if (msg == WM_PAINT) {
            const PaintDC dc(hwnd);
            RECT r;
            GetClientRect(hwnd, &r);
            const ui::Look& look = control()->look();
            fill(dc.get(), r, look.back ? colorRef(*look.back) : GetSysColor(COLOR_BTNFACE));
            if (!picture_.empty()) paintArtwork(dc.get(), picture_, host().dpi(), host().scale());
            result = 0;
            return true;
        }
        return ownMouse(msg, lp);
    }

protected:
    void applyContent(ui::PropSet /*changed*/) override {}
    // Its fore colour is for what is drawn on it, not for its children.
    bool hasTextColour() const override { return false; }

private:
    std::string picture_;
};

}  // namespace

std::unique_ptr<NativeControl> NativeControl::make(ui::Control& c, HWND parent, NativeHost& host) {
    std::unique_ptr<NativeControl> mirror;
    switch (c.kind()) {
        case ui::ControlKind::TextBox: {
            auto& box = static_cast<ui::TextBox&>(c);
            if (box.options().multiLine)
                mirror = std::make_unique<TextAreaMirror>(box, parent, host);
            else
                mirror = std::make_unique<TextBoxMirror>(box, parent, host);
            break;
        }
        case ui::ControlKind::ComboBox:
            mirror = std::make_unique<ComboBoxMirror>(static_cast<ui::ComboBox&>(c), parent, host);
            break;
        case ui::ControlKind::ListBox:
            mirror = std::make_unique<ListBoxMirror>(static_cast<ui::ListBox&>(c), parent, host);
            break;
        case ui::ControlKind::Label:
            mirror = std::make_unique<LabelMirror>(static_cast<ui::Label&>(c), parent, host);
            break;
        case ui::ControlKind::Button:
            mirror = std::make_unique<ButtonMirror>(static_cast<ui::Button&>(c), parent, host);
            break;
        case ui::ControlKind::Panel:
            mirror = std::make_unique<PanelMirror>(static_cast<ui::Panel&>(c), parent, host);
            break;
    }
    // Everything else the model holds, as for a change of each (the window was made in its
    // place and shown or hidden).
    mirror->apply({Prop::Font, Prop::ForeColor, Prop::BackColor, Prop::Text, Prop::Caret,
                   Prop::Items, Prop::Selected, Prop::ToolTip, Prop::Enabled});
    return mirror;
}

}  // namespace vadem::winview
