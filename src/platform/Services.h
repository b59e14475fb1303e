#pragma once

#include <string>
#include <string_view>

namespace vadem::platform {

// Keyboard layout identifiers, as the windows name them.
inline constexpr std::string_view kEnglishLayout = "00000409";  // English (United States)
inline constexpr std::string_view kArabicLayout = "00000401";   // Arabic (101)

// The layout Alt+Shift or Ctrl+Shift switches to from `layoutId`.
inline std::string_view otherLayout(std::string_view layoutId) {
    return layoutId == kArabicLayout ? kEnglishLayout : kArabicLayout;
}

// The program's title, shown on every message box.
inline constexpr std::string_view kProgramTitle = "Vadem";

// What the windows ask of the system. The logic calls only this; each view implements it
// (QtServices with Qt, WinServices with Win32, both over one WindowRegistry of the
// program's windows), the tests and the scenario runner with RecordingServices.
class Services {
public:
    virtual ~Services() = default;

    // Makes `layoutId` the program's input layout for every text box of both windows.
    // An unknown layout leaves the current one in force.
    virtual void activateKeyboardLayout(std::string_view layoutId) = 0;
    virtual std::string activeKeyboardLayout() const = 0;
    // Whether the system itself switches the input layout on Alt+Shift, as Windows does in
    // every program (the program then follows the system's switch); where it does not
    // (the Qt program keeps a layout of its own), the program switches.
    virtual bool systemSwitchesLayout() const = 0;
    // The user's Alt+Shift or Ctrl+Shift in a window: the one rule of who switches. True
    // when the program switched (the key is used); false leaves the key to the system.
    bool switchLayoutForKey() {
        if (systemSwitchesLayout()) return false;
        activateKeyboardLayout(otherLayout(activeKeyboardLayout()));
        return true;
    }

    // Keeps the named window above all other windows, at its own place and size.
    virtual void placeTopMost(std::string_view windowName) = 0;

    // Modal: the text, one OK button, no icon, the program's title. Returns when closed.
    virtual void messageBox(std::string_view text) = 0;
    // Modal, as messageBox but with the buttons Yes and No. True when Yes was chosen;
    // closing the box is No.
    virtual bool askYesNo(std::string_view text) = 0;
    // Modal, with the buttons Yes, No and Cancel, for a choice of three ways (the text says
    // what each button does). Closing the box is Cancel.
    enum class Answer { Yes, No, Cancel };
    virtual Answer askYesNoCancel(std::string_view text) = 0;
    // The platform's own dialog for opening a file, under `title`: the path chosen (UTF-8),
    // or empty when the user cancelled.
    virtual std::string chooseFile(std::string_view title) = 0;

    virtual void clearClipboard() = 0;
    virtual void setClipboardText(std::string_view text) = 0;

    // Lets the window handle pending input; handlers may run before it returns.
    virtual void yield() = 0;

    // Paints the named window now, before the running handler returns.
    virtual void redrawNow(std::string_view windowName) = 0;
};

}  // namespace vadem::platform
