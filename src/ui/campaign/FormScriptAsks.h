#pragma once

#include <array>
#include <string>

#include "platform/Services.h"
#include "ui/controls/Control.h"
#include "ui/controls/TextBox.h"
#include "ui/controls/Window.h"

namespace vadem::ui {

// The campaign window: a reader of the campaign texts. A new one is made for each
// opening, so that every opening starts afresh. Controls keep their designed names.
class FormScriptAsks final : public Window {
public:
    explicit FormScriptAsks(platform::Services& services);
    // The window is unloaded when closed: the input layout it found comes back, so that
    // the English searches that follow do not run on Arabic letters.
    ~FormScriptAsks() override;
    FormScriptAsks(const FormScriptAsks&) = delete;
    FormScriptAsks& operator=(const FormScriptAsks&) = delete;

    // Runs when the window is created: top-most placement, then the banner, then the
    // Arabic input layout.
    void Load();

    // The menu and its seven topic labels.
    Panel* PPPOld = nullptr;
    std::array<Label*, 7> MainLLL{};
    // The questions panel; its buttons are numbered 1 to 11 as designed (Command5[0] is
    // no control and stays null).
    Panel* PPPShopohat = nullptr;
    std::array<Button*, 12> Command5{};
    TextBox* Text1 = nullptr;
    Label* Label9 = nullptr;
    Label* LLLHead = nullptr;

    static constexpr std::string_view kCopied = "تم نسخ المحتويات اذهب الي المكان المراد لصقه  فيه";
    static constexpr Rgb kTopicGreen{0, 255, 0};
    static constexpr Rgb kTopicHover{0, 0, 255};

private:
    void buildDesign();
    void wire();
    void onTopicClick(int k);
    void onQuestionClick(int k);
    void onCopyClick();
    bool onKeyPress(const KeyPress& key);
    int focusedQuestion() const;  // 1 to 11, or -1

    platform::Services& services_;
    std::string layoutAtLoad_;  // empty until Load
    int currentTopic_ = -1;     // the topic Up and Down marked, for Enter
};

}  // namespace vadem::ui
