#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/WindowRegistry.h"
#include "ui/controls/Window.h"
#include "ui/controls/WindowSync.h"
#include "winview/NativeControl.h"
#include "winview/NativeHost.h"
#include "winview/WinHandles.h"

namespace vadem::winview {

class WinServices;

// The real window of a window model, built from the model's controls and their design
// alone, whichever window it is: one NativeControl per control. It keeps the controls'
// windows in line with the model by the shared protocol (ui::WindowSync), which it adapts
// to Win32, and routes the notifications, colour requests and keys of the controls'
// windows to their mirrors and to the model. It decides nothing itself.
class NativeWindow final : public platform::ShownWindow,
                           private NativeHost,
                           private ui::WindowSync::View {
public:
    // `dpi`: the density the window is drawn at; 0 for the screen's.
    NativeWindow(ui::Window& model, WinServices& services, int dpi = 0);
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;
    ~NativeWindow();

    HWND hwnd() const { return hwnd_; }
    // Null once detached.
    ui::Window* model() const { return sync_.model(); }
    // A control's window is made when the window is shown, or once it has painted for a
    // control under the intro panel: asking for one before makes them all.
    HWND hwndFor(const ui::Control* control);
    HWND hwndFor(std::string_view fullName);
    // The control whose window (or a part of it) `hwnd` is; null for none.
    ui::Control* controlFor(HWND hwnd) const;

    // Shows the window with the focus where the model has it.
    void show();
    // Whether what the first paint left for after it is done: every control made, the tool
    // tips' window there.
    bool finishedStarting() const { return unmade_.empty() && tips_ != nullptr; }
    // Lets go of the model before it goes: no further calls into it.
    void detach();
    // platform::ShownWindow
    const std::string& windowName() const override { return name_; }
    void flush() override { sync_.flush(); }
    void redrawNow() override;
    void setTopMost() override;
    bool isTopMost() const override;
    void* nativeHandle() const override { return hwnd_; }

    double scale() const override { return scale_; }
    int dpi() const override { return dpi_; }

    // The user closes the window (the model is not unloaded by the window).
    std::function<void()> onUserClose;
    // The window has painted for the first time.
    std::function<void()> onFirstPaint;
    // The window is activated (the user comes back to it).
    std::function<void()> onActivated;
    // Files dropped on the window (set before show(): the window then accepts them).
    std::function<void(const std::vector<std::filesystem::path>&)> onFilesDropped;
    // A command of the window's system menu: `id` a multiple of 16 below 0xF000.
    void addSystemCommand(UINT id, const std::wstring& label, std::function<void()> run);

    // The window procedure of the program's window class.
    static LRESULT CALLBACK windowProc(HWND, UINT, WPARAM, LPARAM);

private:
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
    std::map<UINT, std::function<void()>> systemCommands_;
    void build();
    // The window goes to `dpi` (a monitor of another scale): moved to `suggested` (the
    // system's rect; null: the same place), its controls placed and their fonts made anew.
    void changeDpi(int dpi, const RECT* suggested);
    HFONT windowFont() const;
    // Whether the controls' windows stack as the design orders them.
    bool stackedInOrder() const;
    void restackIfNeeded();
    void makeMirror(ui::Control& c);
    // Makes the controls the first paint shows; the others wait for makeTheRest.
    void makeFirstSeen();
    // Puts the window of `c`, made after its siblings, where the design stacks it.
    void placeBelowDesignedPredecessor(const ui::Control& c);
    // Makes the controls not made yet.
    void makeTheRest();
    NativeControl* mirrorFor(HWND hwnd) const;

    // NativeHost
    void userAction(const std::function<void()>& action) override { sync_.userAction(action); }
    bool userKeyDown(WPARAM vk, LPARAM lp) override;
    const ui::Look& windowLook() const override { return look_; }
    void focusArrived(HWND hwnd) override;
    void setToolTip(HWND hwnd, const std::wstring& text) override;
    bool deferringFonts() const override { return !painted_; }

    // ui::WindowSync::View
    void applyControl(ui::Control& control, ui::PropSet changed) override;
    void applyCaption() override;
    void takeFocus(ui::Control& control) override;
    void postFlush() override;
    void postFollowFocus() override;
    void runUserAction(const std::function<void()>& action) override;
    void closeSoon() override;

    WinServices& services_;
    std::string name_;
    ui::Look look_;
    HWND hwnd_ = nullptr;
    Brush back_;
    Icon bigIcon_, smallIcon_;
    HWND tips_ = nullptr;                                 // the design's tool tips of every control
    std::unordered_map<HWND, std::wstring> pendingTips_;  // until tips_ is made
    void makeToolTips();
    int dpi_ = 0;
    double scale_ = 1.0;
    std::unordered_map<const ui::Control*, std::unique_ptr<NativeControl>> mirrors_;
    std::unordered_map<HWND, NativeControl*> byHwnd_;
    std::vector<ui::Control*> unmade_;  // in the design's order: made at show() or after it
    bool painted_ = false;
    // Last: observes the model once the windows are there, and lets go of it first.
    ui::WindowSync sync_;
};

}  // namespace vadem::winview
