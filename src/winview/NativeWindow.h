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

#include "ui/controls/ControlView.h"
#include "ui/controls/Window.h"
#include "winview/NativeControl.h"
#include "winview/NativeHost.h"

namespace vadem::winview {

class WinServices;

// The real window of a window model, built from the model's controls and their design
// alone, whichever window it is: one NativeControl per control. It gathers the model's
// change notices and has each mirror apply its control's changes once, when the user's
// action is over; it routes the notifications, colour requests and keys of the controls'
// windows to their mirrors and to the model. It decides nothing itself.
class NativeWindow final : private NativeHost {
public:
    // `dpi`: the density the window is drawn at; 0 for the screen's.
    NativeWindow(ui::Window& model, WinServices& services, int dpi = 0);
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;
    ~NativeWindow();

    HWND hwnd() const { return hwnd_; }
    // Null once detached.
    ui::Window* model() const { return model_; }
    HWND hwndFor(const ui::Control* control) const;
    HWND hwndFor(std::string_view fullName) const;
    // The control whose window (or a part of it) `hwnd` is; null for none.
    ui::Control* controlFor(HWND hwnd) const;

    // Shows the window with the focus where the model has it.
    void show();
    // Lets go of the model before it goes: no further calls into it.
    void detach();
    // Applies the changes gathered since the last flush: at the end of each user action,
    // when a handler yields or redraws, and soon after changes made outside a user action.
    void flush();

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
    // Whether the controls' windows stack as the design orders them.
    bool stackedInOrder() const;
    void onModelChanged(ui::Control* control, ui::Prop prop);
    NativeControl* mirrorFor(HWND hwnd) const;
    void follow(ui::Control* target);
    // Follows the model's focus once the message being handled is over.
    void followLater();

    // NativeHost
    void userAction(const std::function<void()>& action) override;
    bool userKeyDown(WPARAM vk, bool isList) override;
    const ui::Look& windowLook() const override { return look_; }
    void focusArrived(HWND hwnd) override;
    void setToolTip(HWND hwnd, const std::wstring& text) override;
    bool deferringFonts() const override { return !painted_; }

    ui::Window* model_;
    WinServices& services_;
    ui::Look look_;
    HWND hwnd_ = nullptr;
    HBRUSH back_ = nullptr;
    HWND tips_ = nullptr;                                 // the design's tool tips of every control
    std::unordered_map<HWND, std::wstring> pendingTips_;  // until tips_ is made
    void makeToolTips();
    int dpi_ = 0;
    double scale_ = 1.0;
    std::unordered_map<const ui::Control*, std::unique_ptr<NativeControl>> mirrors_;
    std::unordered_map<HWND, NativeControl*> byHwnd_;
    ui::PendingChanges pending_;
    bool flushPosted_ = false;
    bool applying_ = false;  // windows being set for the model: their notifications are no input
    bool painted_ = false;
    // Inside a control's WM_SETFOCUS: its window has yet to take the focus (caret,
    // selection, a click's capture) after the model heard of it, so a focus the model sends
    // on is followed afterwards; followed there, the caret would stay in the first window.
    int focusArriving_ = 0;
    bool followPosted_ = false;
    // Outlives this object in the actions that close the window while they run.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vadem::winview
