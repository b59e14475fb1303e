#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ui/controls/Control.h"
#include "ui/controls/TextBox.h"
#include "ui/controls/Window.h"

namespace vadem::ui {

// A refusal too long for a message box (a file's problems, a line or more each): what to do
// first, in Arabic and then in English, and the details below in a box that scrolls. The
// window is the same size whatever the details, well inside a screen of 768 pixels, so its
// button is always in view; Enter and Esc close it (the button has the focus and is the
// cancel button).
class FormRefusal final : public Window {
public:
    // `arabic` and `english` say what happened and what to do; `details` is the refusal in
    // the words of whoever refused (the data tool's lines).
    FormRefusal(const std::string& arabic, const std::string& english, const std::string& details);

    // Whether `text` is too long for a message box: more than kBoxLines lines as one shows
    // them (a line wraps every kBoxLineChars characters).
    static bool tooLongForABox(std::string_view text);
    static constexpr std::size_t kBoxLines = 10;
    static constexpr std::size_t kBoxLineChars = 80;

    std::function<void()> onClose;

    Label* LblArabic = nullptr;
    Label* LblEnglish = nullptr;
    Label* LblDetails = nullptr;
    TextBox* TxtDetails = nullptr;
    Button* CmdOK = nullptr;
};

}  // namespace vadem::ui
