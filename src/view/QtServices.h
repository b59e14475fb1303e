#pragma once

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Services.h"

namespace vadem::view {

class WindowMirror;

// The platform services with Qt. The input layout is the program's own: the text boxes
// of every window translate key presses with it, and the system's layout stays as the
// user set it.
class QtServices final : public platform::Services {
public:
    void activateKeyboardLayout(std::string_view layoutId) override;
    std::string activeKeyboardLayout() const override { return layout_; }
    void placeTopMost(std::string_view windowName) override;
    void messageBox(std::string_view text) override;
    bool askYesNo(std::string_view text) override;
    std::string chooseFile(std::string_view title) override;
    void clearClipboard() override;
    void setClipboardText(std::string_view text) override;
    void yield() override;
    void redrawNow(std::string_view windowName) override;

    // Mirrors announce themselves, so that the services reach the real windows by name.
    void addWindow(WindowMirror& mirror);
    void removeWindow(WindowMirror& mirror);
    // Brings every window up to date with its model (the end of a user action).
    void flushWindows();
    WindowMirror* window(std::string_view name) const;
    bool isTopMost(std::string_view windowName) const;

    // While on, every message box's text also goes to standard error before the box
    // shows: the start-up's messages reach a user who started the program from a terminal.
    void setEchoMessages(bool on) { echoMessages_ = on; }
    // The desktop's keyboard group, as every key event reports it. A change the program
    // did not see a switch key for (another window, a panel) is followed: the group's
    // layout becomes the program's.
    void noteKeyboardGroup(int group);
    // The desktop's switch key was pressed in a window of the program, which has switched
    // its own layout for it: the group change that follows is that same switch.
    void noteDesktopSwitchKey() { switchKeyPending_ = true; }
    // The layout of the desktop's keyboard group `group` ("00000401" for an Arabic group,
    // else English); overridable for tests, read from the X server otherwise.
    std::function<std::string(int group)> groupLayout;

    // The window whose user action is running: message boxes are centred on it. Returns
    // the one before, to be put back.
    WindowMirror* setActingWindow(WindowMirror* mirror) { return std::exchange(acting_, mirror); }

    // A short mark of the active layout for the window titles ("EN", "AR").
    QString layoutMark() const;

private:
    // A message box with OK, or with Yes and No: true when Yes was chosen.
    bool showBox(std::string_view text, bool yesNo);
    void applyTopMost(WindowMirror& mirror);
    void layoutChanged();

    static constexpr qint64 kYieldIntervalNs = 1'000'000;

    std::string layout_;
    bool echoMessages_ = false;
    QElapsedTimer sinceEvents_;  // since the last yield that handled events
    WindowMirror* acting_ = nullptr;
    int lastGroup_ = -1;
    bool switchKeyPending_ = false;
    std::map<std::string, WindowMirror*, std::less<>> windows_;
    // Top-most is asked for in a window's Load, before its mirror exists: remembered here.
    std::set<std::string, std::less<>> topMost_;
};

}  // namespace vadem::view
