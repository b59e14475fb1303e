#pragma once

#include <QElapsedTimer>
#include <map>
#include <set>
#include <string>
#include <string_view>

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

private:
    void applyTopMost(WindowMirror& mirror);

    static constexpr qint64 kYieldIntervalNs = 1'000'000;

    std::string layout_;
    bool echoMessages_ = false;
    QElapsedTimer sinceEvents_;  // since the last yield that handled events
    std::map<std::string, WindowMirror*, std::less<>> windows_;
    // Top-most is asked for in a window's Load, before its mirror exists: remembered here.
    std::set<std::string, std::less<>> topMost_;
};

}  // namespace vadem::view
