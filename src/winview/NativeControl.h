#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "ui/controls/ControlView.h"
#include "winview/NativeHost.h"
#include "winview/WinFonts.h"
#include "winview/WinHandles.h"

namespace vadem::winview {

// The Win32 side of one control: its window, the model's properties applied to it, and
// the user's input on it handed to the model. One subclass per kind of control; the
// window (NativeWindow) builds them, routes the model's changes to them, and routes the
// notifications and colour requests their windows send to it.
class NativeControl : public ui::ControlView {
public:
    // Makes the mirror of `control` with its window under `parent`, and shows the
    // control's whole design and state.
    static std::unique_ptr<NativeControl> make(ui::Control& control, HWND parent, NativeHost& host);
    NativeControl(const NativeControl&) = delete;
    NativeControl& operator=(const NativeControl&) = delete;
    ~NativeControl() override;

    HWND hwnd() const { return hwnd_; }
    // Further windows that belong to this control (a combo box's edit and list).
    virtual HWND part() const { return nullptr; }
    // A combo box whose list is dropped down: the keys are the list's own until it closes.
    virtual bool listDropped() const { return false; }
    // Null once detached.
    ui::Control* control() const { return control_; }

    void apply(ui::PropSet changed) override;
    // The font a caption waited with (see NativeHost::deferringFonts), now.
    void applyPendingFont();
    // The model goes: the window stays on screen until destroyed, and reaches nothing.
    virtual void detach() { control_ = nullptr; }

    // A notification the control's window sent its parent (WM_COMMAND).
    virtual void command(WORD /*code*/) {}
    // An owner-drawn control draws itself; true when done.
    virtual bool drawItem(const DRAWITEMSTRUCT& /*item*/) { return false; }
    // WM_CTLCOLOR*: sets the colours on the device context and returns the back brush;
    // null for the system's.
    HBRUSH colors(HDC dc);

    // Subclass hook: every message the control's windows get passes here first.
    virtual bool message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

protected:
    NativeControl(ui::Control& control, NativeHost& host) : control_(&control), host_(host) {}
    // Creates the control's window and routes its messages through message().
    HWND create(const wchar_t* cls, DWORD style, DWORD exStyle, HWND parent);
    void subclass(HWND hwnd);
    NativeHost& host() const { return host_; }
    static LRESULT callDefault(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    // Text, entries, selection, caret: what each kind shows of its own.
    virtual void applyContent(ui::PropSet changed) = 0;
    // Whether the font follows the text's script (captions), so a new text sets it anew.
    virtual bool captioned() const { return false; }
    // Whether the font is fitted to the text, so a new text sets it anew (captions, and the
    // boxes that fit a figure to their width).
    virtual bool fontFollowsText() const { return captioned(); }
    // Whether the text shows cut: the tool tip then gives it whole (ui::cutToolTip).
    void setCut(bool cut);
    virtual void applyFont(HFONT font);
    // Whether the font waits for the first drawing while the window has not painted; the
    // control then calls applyPendingFont before it draws.
    virtual bool fontWaitsForDrawing() const { return false; }
    virtual void applyGeometry();
    // Whether the control's fore colour is its own text's (a panel's is not its children's).
    virtual bool hasTextColour() const { return true; }
    // Shows the control's own context menu at the screen point; false when it has none.
    bool showContextMenu(POINT screen);
    HFONT font() const { return font_; }
    // The control's designed font at its window's density, before its text's script or
    // fitting is known.
    FontRequest designedFont() const;
    // Called first by an owner-drawn control's drawItem: a font that waited is applied,
    // without a second drawing.
    void fontBeforeDrawing();

    // Labels and panels take the mouse themselves: moves, presses, releases, a click.
    bool ownMouse(UINT msg, LPARAM lp);

private:
    static LRESULT CALLBACK subclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

    ui::Control* control_;
    NativeHost& host_;
    HWND hwnd_ = nullptr;
    HFONT font_ = nullptr;
    Brush back_;
    COLORREF backColour_ = CLR_INVALID;
    bool fontPending_ = false;
    bool cut_ = false;
    std::wstring tip_;  // the tool tip shown

    void applyDesignedFont();
    void applyToolTip();
};

}  // namespace vadem::winview
