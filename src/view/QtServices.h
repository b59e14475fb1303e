#pragma once

#include <QString>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Services.h"
#include "platform/WindowRegistry.h"

class QWidget;

namespace vadem::view {

// The platform services with Qt. The input layout is the program's own: the text boxes
// of every window translate key presses with it, and the system's layout stays as the
// user set it.
class QtServices final : public platform::Services {
public:
    void activateKeyboardLayout(std::string_view layoutId) override;
    std::string activeKeyboardLayout() const override { return layout_; }
    // The program keeps its own layout: the desktop's group stays as the user set it.
    bool systemSwitchesLayout() const override { return false; }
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

    // A short mark of the active layout for the window titles ("EN", "AR").
    QString layoutMark() const;

private:
    // A message box with OK, or with Yes and No: true when Yes was chosen.
    // The box with `buttons` (QMessageBox's standard ones); the button chosen.
    int showBox(std::string_view text, int buttons);
    void layoutChanged();
    // Boxes and dialogs are centred on the window whose action shows them.
    QWidget* owner() const;

    std::string layout_;
    bool echoMessages_ = false;
    int lastGroup_ = -1;
    bool switchKeyPending_ = false;
    platform::WindowRegistry windows_;
};

}  // namespace vadem::view
