#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Services.h"
#include "platform/WindowRegistry.h"

namespace vadem::winview {

// The platform services with Win32: the system's own input layouts, top-most windows,
// message boxes and clipboard. What the windows asked for is also kept, so that tests can
// see the requests Wine cannot carry out as Windows does (the Arabic layout).
class WinServices final : public platform::Services {
public:
    void activateKeyboardLayout(std::string_view layoutId) override;
    std::string activeKeyboardLayout() const override { return layout_; }
    // The system switches on Alt+Shift itself, as in every program; the program follows it
    // (WM_INPUTLANGCHANGE) rather than switching a second time.
    bool systemSwitchesLayout() const override { return true; }
    void placeTopMost(std::string_view windowName) override;
    void messageBox(std::string_view text) override;
    bool askYesNo(std::string_view text) override;
    Answer askYesNoCancel(std::string_view text) override;
    std::string chooseFile(std::string_view title) override;
    void clearClipboard() override;
    void setClipboardText(std::string_view text) override;
    void yield() override;
    void redrawNow(std::string_view windowName) override;

    // The program's windows: they announce themselves, so that the services reach them by
    // name, and run the user's actions through it.
    platform::WindowRegistry& windows() { return windows_; }
    // Brings every window up to date with its model.
    void flushWindows() { windows_.flushAll(); }
    bool isTopMost(std::string_view windowName) const;

    // The system switched the input layout (the user's own Alt+Shift, the language bar):
    // the program's layout follows it.
    void noteSystemLayout(HKL layout);

    // While on, every message box's text also goes to standard error before the box
    // shows: the start-up's messages reach a user who started the program from a console.
    void setEchoMessages(bool on) { echoMessages_ = on; }

    // Every layout the windows asked for, in order, and the layout the system answered
    // with ("00000409" for any English one, "00000401" for Arabic, else its number).
    std::vector<std::pair<std::string, std::string>> layoutRequests;
    // For tests: shown instead of the real box (which would wait for a user).
    std::function<void(const std::string& text, HWND owner, UINT flags)> onMessageBox;
    // The flags and owner a message box gets.
    UINT messageBoxFlags(std::string_view text) const;
    // MessageBoxW with `buttons` (MB_OK, MB_YESNO); returns the button chosen.
    int showBox(std::string_view text, UINT buttons);
    HWND messageBoxOwner() const;

private:
    std::string layout_;
    bool echoMessages_ = false;
    platform::WindowRegistry windows_;
};

}  // namespace vadem::winview
