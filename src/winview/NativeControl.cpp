#include "winview/NativeControl.h"

#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include <optional>
#include <utility>
#include <vector>

#include "ui/common/LineFit.h"
#include "ui/controls/Control.h"
#include "winview/Dpi.h"
#include "winview/WinFonts.h"
#include "winview/WinText.h"

namespace vadem::winview {

using ui::Prop;

NativeControl::~NativeControl() = default;

HWND NativeControl::create(const wchar_t* cls, DWORD style, DWORD exStyle, HWND parent) {
    // Siblings overlap in the design (the intro covers the list): each paints only what
    // lies above the ones it covers. Made where, and shown or hidden as, the model has it:
    // placing and showing each of a hundred windows afterwards costs a round of messages
    // apiece.
    const PixelRect r = twipsToPixels(control_->rect(), host_.dpi(), host_.scale());
    if (control_->visible()) style |= WS_VISIBLE;
    hwnd_ = CreateWindowExW(exStyle, cls, L"", style | WS_CHILD | WS_CLIPSIBLINGS, r.left, r.top,
                            r.width, r.height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    subclass(hwnd_);
    return hwnd_;
}

void NativeControl::subclass(HWND hwnd) {
    SetWindowSubclass(hwnd, subclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT NativeControl::callDefault(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefSubclassProc(hwnd, msg, wp, lp);
}

LRESULT CALLBACK NativeControl::subclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp,
                                             UINT_PTR /*id*/, DWORD_PTR data) {
    if (msg == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, subclassProc, 1);
        return DefSubclassProc(hwnd, msg, wp, lp);
    }
    auto* self = reinterpret_cast<NativeControl*>(data);
    LRESULT result = 0;
    if (self->control_ && self->message(hwnd, msg, wp, lp, result)) return result;
    return DefSubclassProc(hwnd, msg, wp, lp);
}

bool NativeControl::message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
        case WM_SETFOCUS:
            host_.focusArrived(hwnd);
            return false;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // While a combo box's list is dropped down, its keys are the list's own.
            if (listDropped()) return false;
            if (host_.userKeyDown(wp, lp)) {
                result = 0;
                return true;
            }
            return false;
        default:
            return false;
    }
}

void NativeControl::applyGeometry() {
    const PixelRect r = twipsToPixels(control_->rect(), host_.dpi(), host_.scale());
    SetWindowPos(hwnd_, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void NativeControl::apply(ui::PropSet changed) {
    ui::Control& c = *control_;
    if (changed.has(Prop::Geometry)) applyGeometry();
    applyContent(changed);
    if (changed.hasAny({Prop::Font, Prop::Geometry}) ||
        (fontFollowsText() && changed.has(Prop::Text))) {
        if (fontWaitsForDrawing() && host_.deferringFonts())
            fontPending_ = true;
        else
            applyDesignedFont();
    }
    if (changed.hasAny({Prop::ForeColor, Prop::BackColor, Prop::Enabled})) {
        // Made when the colour changes, kept while it holds: the system asks for it at
        // every paint.
        const std::optional<ui::Rgb> b = c.look().back;
        const COLORREF colour = b ? RGB(b->r, b->g, b->b) : CLR_INVALID;
        if (colour != backColour_) {
            backColour_ = colour;
            back_.reset(b ? CreateSolidBrush(colour) : nullptr);
        }
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
    if (changed.has(Prop::Enabled)) EnableWindow(hwnd_, c.enabled());
    if (changed.has(Prop::ToolTip) || (cut_ && changed.has(Prop::Text))) applyToolTip();
    if (changed.has(Prop::Visible)) ShowWindow(hwnd_, c.visible() ? SW_SHOWNA : SW_HIDE);
}

void NativeControl::setCut(bool cut) {
    if (cut == cut_ && !cut) return;
    cut_ = cut;
    applyToolTip();
}

void NativeControl::applyToolTip() {
    const ui::Control& c = *control_;
    std::wstring tip = wide(cut_ ? ui::cutToolTip(c.text(), c.toolTip()) : c.toolTip());
    // A box re-fits its text at each key: the tip's tool is made again only for a new tip.
    if (tip == tip_) return;
    tip_ = std::move(tip);
    host_.setToolTip(hwnd_, tip_);
}

FontRequest NativeControl::designedFont() const {
    return {.look = control_->look(),
            .windowLook = host_.windowLook(),
            .dpi = host_.dpi(),
            .scale = host_.scale()};
}

void NativeControl::applyDesignedFont() {
    fontPending_ = false;
    FontRequest request = designedFont();
    request.arabicText = captioned() && hasArabic(wide(control_->text()));
    applyFont(fontFor(request));
}

void NativeControl::applyPendingFont() {
    if (fontPending_ && control_) applyDesignedFont();
}

void NativeControl::fontBeforeDrawing() {
    if (!fontPending_) return;
    applyPendingFont();
    // Being drawn now, whole, in that font: the repaint the font asked for is not needed.
    ValidateRect(hwnd_, nullptr);
}

void NativeControl::applyFont(HFONT font) {
    if (font == font_) return;
    font_ = font;
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

HBRUSH NativeControl::colors(HDC dc) {
    if (!control_) return nullptr;
    const ui::Look& look = control_->look();
    if (hasTextColour()) {
        // A control disabled itself greys its text and keeps its back colour.
        if (!control_->enabled())
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        else if (look.fore)
            SetTextColor(dc, RGB(look.fore->r, look.fore->g, look.fore->b));
    }
    if (look.transparent) {
        SetBkMode(dc, TRANSPARENT);
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
    if (!back_) return nullptr;
    SetBkColor(dc, RGB(look.back->r, look.back->g, look.back->b));
    return back_.get();
}

bool NativeControl::showContextMenu(POINT screen) {
    if (!control_ || !control_->contextMenu) return false;
    std::vector<ui::MenuEntry> entries = control_->contextMenu();
    if (entries.empty()) return false;
    UINT chosen = 0;
    {
        const PopupMenu menu;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            AppendMenuW(menu.get(), MF_STRING | (entries[i].enabled ? 0U : MF_GRAYED),
                        static_cast<UINT_PTR>(i + 1), wide(entries[i].label).c_str());
        }
        chosen = static_cast<UINT>(TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                                  screen.x, screen.y, 0, hwnd_, nullptr));
    }
    // The menu's own loop may have seen the control go.
    if (chosen == 0 || !control_) return true;
    std::function<void()> choose = entries[chosen - 1].choose;
    if (choose) host_.userAction(choose);
    return true;
}

bool NativeControl::ownMouse(UINT msg, LPARAM lp) {
    ui::Control* c = control_;
    switch (msg) {
        case WM_MOUSEMOVE:
            host_.userAction([c] { c->userMouseMove(); });
            return true;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            SetCapture(hwnd_);
            host_.userAction([c] { c->userMouseDown(); });
            return true;
        case WM_LBUTTONUP: {
            if (GetCapture() == hwnd_) ReleaseCapture();
            RECT r;
            GetClientRect(hwnd_, &r);
            const POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            const bool inside = PtInRect(&r, p) != 0;
            host_.userAction([c, inside] { c->userRelease(inside); });
            return true;
        }
        default:
            return false;
    }
}

}  // namespace vadem::winview
