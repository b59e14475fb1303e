#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Services.h"

namespace vadem::platform {

// Services without a screen: remembers what the windows asked for, so that tests and the
// scenario runner can look. Message boxes are answered OK at once.
class RecordingServices final : public Services {
public:
    void activateKeyboardLayout(std::string_view layoutId) override;
    std::string activeKeyboardLayout() const override { return layout; }
    bool systemSwitchesLayout() const override { return systemSwitches; }
    void placeTopMost(std::string_view windowName) override;
    void messageBox(std::string_view text) override;
    // Recorded with the messages; answered with `answerYes`.
    bool askYesNo(std::string_view text) override;
    // Recorded with the messages; answered with `answer3`.
    Answer askYesNoCancel(std::string_view text) override;
    // Answered with `chosenFile`, once (then empty: the user cancelled).
    std::string chooseFile(std::string_view title) override;
    void clearClipboard() override;
    void setClipboardText(std::string_view text) override;
    void yield() override;
    void redrawNow(std::string_view windowName) override;

    std::string layout;                      // empty until a layout is activated
    bool systemSwitches = false;             // as on Windows: the system switches on Alt+Shift
    std::vector<std::string> layoutHistory;  // every activation, in order
    std::vector<std::string> topMostCalls;   // every top-most placement, in order
    std::vector<std::string> messages;       // every message box, in order
    std::string clipboard;
    bool answerYes = false;
    Answer answer3 = Answer::Cancel;
    std::string chosenFile;
    std::vector<std::string> fileDialogs;  // every file dialog's title, in order
    int clipboardClears = 0;
    int yields = 0;
    int redraws = 0;

    // Hooks for tests: run when a message box is shown / at each yield (for example to
    // type into a box while a scan is running).
    std::function<void(const std::string&)> onMessageBox;
    std::function<void()> onYield;
};

}  // namespace vadem::platform
