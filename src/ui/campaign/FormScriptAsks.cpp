/*
 * Builds a reader window for the campaign texts, with a menu of seven topic labels, a hidden panel
 * of eleven question buttons, a locked text area, a heading label and a copy label. Clicking a
 * topic puts its caption in the heading and its string-table entry in the text. Topic 0 instead
 * shows the questions panel and disables the menu until a question is clicked, which fills heading
 * and text from entry 100+k. Up and Down move through the topics in reading order, or through the
 * questions from top to bottom; Enter clicks the marked topic. Load switches the keyboard to the
 * Arabic layout and the destructor restores the layout Load found.
 */
#include "ui/campaign/FormScriptAsks.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>

#include "ui/campaign/StringTable.h"
#include "ui/common/Faces.h"
#include "ui/common/Publisher.h"

namespace vadem::ui {
namespace {

const std::string kArabic(faces::kArabicTransparent);
constexpr Rgb kCopyBlue{5, 89, 158};

// The window caption joins the committee, association and telephone constants and a fixed phrase.
std::string campaignTitle() {
    return std::string(publisher::kCommittee) + " - " + std::string(publisher::kAssociation) +
           "     " + std::string(publisher::kTelephone) + "     حملة الروشته بالاسم العلمي";
}

// `place` is the label's rectangle inside the menu panel; `entry` is the number given to
// campaignText.
struct Topic {
    Rect place;
    std::string caption;
    int entry;  // 0: the questions panel
};

// Built once, on the first call, because the last caption is joined at run time and cannot be
// constexpr.
const std::array<Topic, 7>& topics() {
    static const std::array<Topic, 7> kTopics = {{
        {{360, 540, 2790, 330}, "تساؤلات وشبهات حول الحملة", 0},
        {{3960, 180, 3045, 330}, "الاسباب التي دعت لقيام للحملة", 113},
        // Topics 2 and 3 are not in entry order.
        {{270, 150, 3015, 330}, "مكاسب المجتمع من نتائج الحملة", 115},
        {{3210, 1020, 5790, 330},
         "مكاسب الصيادلة العادلة المنتظر تحقيقها بعد نجاح هدف الحملة",
         114},
        {{3915, 600, 4950, 330}, "الاحتياطات المطلوبة  لحماية المريض من خلال الحملة", 116},
        {{930, 975, 1200, 330}, "الية التنفيذ", 117},
        {{7095, 165, 1725, 330}, std::string(publisher::kCommittee) + " ", 119},
    }};
    return kTopics;
}

// `top` is the button's y inside the questions panel; index k shows entry 100+k, so slot 0 is
// never built. For example, button 9 sits at 180, the topmost, and shows entry 109.
struct Question {
    int top;
    const char* caption;
};

// Indexed by button number; from top to bottom the order is 9, 1 to 7, 10, 8, 11.
constexpr std::array<Question, 12> kQuestions = {{
    {0, ""},
    {705, "الصيادلة سوف يتعاملون فقط مع الادوية الاكثر ربحا"},
    {1230, "الصيادلة سوف يصفون الادوية الاغلي"},
    {1755, "ربما لا يعرف بعض الاطباء الاسم العلمي"},
    {2280, "بعض الصيادلة يعتمدون في العمل علي غير الصيادلة في بعض الاحيان"},
    {2805, "سوف تتضرر بعض الشركات ومندوبي الادوية"},
    {3330, "بعض الاطباء المنتفعين من الشركات سوف يقاومون "},
    {3855, "كيف يكتب الطبيب تركيبة بها 10مواد فعالة مثل ليفانوكس"},
    {4905, "المريض المريض المريض"},
    {180, "هل يشبه سبروباي500بسعر 46 جنيه لسبروكين500 بسعر15جنيه؟"},
    {4380, "الديرتي بيزنس سينتقل من الطبيب الي الصيدلي ولهذا يجب ان ننأي بانفسنا عن ذلك"},
    {5430, "هذا المشروع سيحتاج الي صيادلة في الصيدليات مما سيرفع تكلفة الصيدلية"},
}};

// The topics as an Arabic reader meets them: rows from the top, each from the right.
constexpr std::array<int, 7> kTopicsReadingOrder = {6, 1, 2, 4, 0, 3, 5};
// The question buttons from top to bottom.
constexpr std::array<int, 11> kQuestionsDownward = {9, 1, 2, 3, 4, 5, 6, 7, 10, 8, 11};

}  // namespace

// `services` is held by reference, so it must outlive the window, whose destructor still uses it.
FormScriptAsks::FormScriptAsks(platform::Services& services)
    : Window("FormScriptAsks", campaignTitle(),
             Frame{.clientWidth = 10080,
                   .clientHeight = 8115,
                   .look = {.back = Rgb{0, 64, 64}, .font = kArabic, .size = 8.25},
                   .fixedBorder = true,
                   .maxButton = false,
                   .icon = "icon",
                   .screenLeft = 435,
                   .screenTop = 825}),
      services_(services) {
    // buildDesign must come first, because wire dereferences the control pointers, which stay null
    // until it sets them.
    buildDesign();
    wire();
}

void FormScriptAsks::buildDesign() {
    // From the topmost to the bottommost: menu, questions panel, text area, copy label,
    // heading.
    PPPOld = &make<Panel>("PPPOld", -1, nullptr, Rect{375, 285, 9465, 1440},
                          Look{.back = Rgb{0, 128, 128}});
    // Each topic label is a child of the menu at its Topic's place, sized to its caption and drawn
    // over the menu's colour.
    for (int k = 0; k < 7; ++k) {
        const Topic& t = topics()[static_cast<std::size_t>(k)];
        MainLLL[static_cast<std::size_t>(k)] = &make<Label>("MainLLL", k, PPPOld, t.place,
                                                            Look{.fore = kTopicGreen,
                                                                 .font = kArabic,
                                                                 .size = 14.25,
                                                                 .transparent = true,
                                                                 .autoSize = true},
                                                            t.caption);
    }

    // The panel spans y 1770 to 7860, over the heading, the copy label and most of the text area,
    // so showing it hides them.
    PPPShopohat = &make<Panel>("PPPShopohat", -1, nullptr, Rect{390, 1770, 9480, 6090},
                               Look{.back = Rgb{0, 0, 64}});
    // Only indices 1 to 11 are made, all 8505 wide and 525 high, and stacked by kQuestions' `top`.
    for (int k = 1; k <= 11; ++k) {
        const Question& q = kQuestions[static_cast<std::size_t>(k)];
        // Graphical style: the grey back colour shows.
        Command5[static_cast<std::size_t>(k)] = &make<Button>(
            "Command5", k, PPPShopohat, Rect{465, q.top, 8505, 525},
            Look{.back = Rgb{192, 192, 192}, .font = kArabic, .size = 14.25}, q.caption);
    }
    // Button 11 takes Esc while the questions show, which is why onKeyPress passes Esc on in that
    // state.
    Command5[11]->setCancel(true);

    Text1 = &make<TextBox>(
        "Text1", -1, nullptr, Rect{375, 2430, 9420, 5475},
        Look{.back = Rgb{255, 255, 192},
             .fore = Rgb{0, 0, 192},
             .font = kArabic,
             .size = 15.75,
             .align = Align::Center},
        TextBoxOptions{.multiLine = true, .locked = true, .scrollBars = true, .rightToLeft = true});
    Label9 = &make<Label>(
        "Label9", -1, nullptr, Rect{420, 1860, 585, 495},
        Look{.back = kCopyBlue, .fore = Rgb{255, 255, 0}, .font = kArabic, .size = 14.25}, "نسخ");
    LLLHead = &make<Label>("LLLHead", -1, nullptr, Rect{1020, 1830, 8820, 555},
                           Look{.back = kCopyBlue,
                                .fore = Rgb{224, 224, 224},
                                .font = kArabic,
                                .size = 20.25,
                                .align = Align::Center,
                                .border = true},
                           "");

    // Hidden at first, so the menu, heading and banner text show; topic 0 reveals it.
    PPPShopohat->setVisible(false);
}

void FormScriptAsks::wire() {
    // The layout is the program's: the switch works from either window.
    onKey = [this](const KeyPress& key) { return onKeyPress(key); };
    // Hovering marks a topic blue and records it, so that Up, Down and Enter continue from what
    // the pointer marked.
    for (int k = 0; k < 7; ++k) {
        Label* topic = MainLLL[static_cast<std::size_t>(k)];
        topic->onClick = [this, k] { onTopicClick(k); };
        topic->onMouseMove = [this, topic, k] {
            topic->setForeColor(kTopicHover);
            currentTopic_ = k;
        };
    }
    // The free surface of the menu: every topic turns green again.
    PPPOld->onMouseMove = [this] {
        // With no topic marked, Enter is passed on until the pointer or an arrow key marks one
        // again.
        currentTopic_ = -1;
        for (Label* topic : MainLLL)
            topic->setForeColor(kTopicGreen);
    };
    // Each button passes its own number, so the click can pick entry 100+k.
    for (int k = 1; k <= 11; ++k) {
        Command5[static_cast<std::size_t>(k)]->onClick = [this, k] { onQuestionClick(k); };
    }
    Label9->onClick = [this] { onCopyClick(); };
}

FormScriptAsks::~FormScriptAsks() {
    // Restores the layout only if Load ran, since layoutAtLoad_ stays empty until then.
    if (!layoutAtLoad_.empty()) services_.activateKeyboardLayout(layoutAtLoad_);
}

// Returns true when the key was handled. The layout switch is checked before the modifier test, so
// it works whatever modifiers are held.
bool FormScriptAsks::onKeyPress(const KeyPress& key) {
    if (key.isLayoutSwitch()) return services_.switchLayoutForKey();
    if (key.alt || key.ctrl || key.shift) return false;
    if (PPPShopohat->visible()) {
        // Esc is the questions' cancel button; Up and Down go through the questions.
        if (key.key != Key::Up && key.key != Key::Down) return false;
        const auto& order = kQuestionsDownward;
        auto at = std::find(order.begin(), order.end(), focusedQuestion());
        // If no question has focus, i is -1, so both Down and Up land on index 0, button 9. From
        // button 7 (index 7), Down moves to index 8, button 10; at button 11, Down stays put.
        std::ptrdiff_t i = at == order.end() ? -1 : at - order.begin();
        i = key.key == Key::Down ? std::min<std::ptrdiff_t>(i + 1, std::ssize(order) - 1)
                                 : std::max<std::ptrdiff_t>(i - 1, 0);
        setFocus(Command5[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])]);
        return true;
    }
    switch (key.key) {
        case Key::Esc:
            // The menu has no cancel button: Esc closes the window, as its close box does.
            askClose();
            return true;
        case Key::Up:
        case Key::Down: {
            // The topics in reading order, marked as the pointer marks them.
            const auto& order = kTopicsReadingOrder;
            // If no topic is marked, both keys land on index 0, topic 6. From topic 4 (index 3),
            // Up moves to index 2, topic 2.
            auto at = std::find(order.begin(), order.end(), currentTopic_);
            std::ptrdiff_t i = at == order.end() ? -1 : at - order.begin();
            if (key.key == Key::Down)
                i = std::min<std::ptrdiff_t>(i + 1, std::ssize(order) - 1);
            else
                i = std::max<std::ptrdiff_t>(i - 1, 0);
            currentTopic_ = order[static_cast<std::size_t>(i)];
            // Every label is repainted, so hover colours left by the pointer are cleared and only
            // the marked topic is blue.
            for (int k = 0; k < 7; ++k)
                MainLLL[static_cast<std::size_t>(k)]->setForeColor(
                    k == currentTopic_ ? kTopicHover : kTopicGreen);
            return true;
        }
        case Key::Enter:
            if (currentTopic_ < 0) return false;
            // This goes through the label's own click, so Enter on topic 0 opens the panel exactly
            // as a mouse click does.
            MainLLL[static_cast<std::size_t>(currentTopic_)]->userClick();
            // The questions are the next thing to choose from.
            if (PPPShopohat->visible())
                setFocus(Command5[static_cast<std::size_t>(kQuestionsDownward.front())]);
            return true;
        default:
            return false;
    }
}

// Returns the button number whose control has the window's focus.
int FormScriptAsks::focusedQuestion() const {
    for (int k = 1; k <= 11; ++k) {
        if (focus() == Command5[static_cast<std::size_t>(k)]) return k;
    }
    return -1;
}

void FormScriptAsks::Load() {
    // The current layout is read before the Arabic one is activated, so that the destructor can
    // put it back.
    layoutAtLoad_ = services_.activeKeyboardLayout();
    services_.placeTopMost(name());
    // Entry 118 is the banner shown before any topic is chosen.
    Text1->setText(std::string(campaignText(118)));
    services_.activateKeyboardLayout(platform::kArabicLayout);
}

void FormScriptAsks::onTopicClick(int k) {
    if (k == 0) {
        // The heading and text stay as they were, hidden under the panel.
        PPPShopohat->setVisible(true);
        // The menu is disabled while the questions show, so topic clicks and hover marking stop
        // until a question is chosen.
        PPPOld->setEnabled(false);
        return;
    }
    const auto i = static_cast<std::size_t>(k);
    LLLHead->setCaption(MainLLL[i]->caption());
    // Topic k shows its own entry, not 100+k; for example, topic 3 shows entry 114.
    Text1->setText(std::string(campaignText(topics()[i].entry)));
}

// Button k shows entry 100+k; for example, button 9 shows 109. Hiding the panel and enabling the
// menu returns the window to its topic view.
void FormScriptAsks::onQuestionClick(int k) {
    LLLHead->setCaption(Command5[static_cast<std::size_t>(k)]->caption());
    PPPShopohat->setVisible(false);
    Text1->setText(std::string(campaignText(100 + k)));
    PPPOld->setEnabled(true);
    // Topic 0 was the last label under the mouse before the menu went inert.
    MainLLL[0]->setForeColor(MainLLL[1]->foreColor());
}

void FormScriptAsks::onCopyClick() {
    // The heading, a blank line, then the text, with CRLF breaks between them.
    std::string copied = LLLHead->caption() + "\r\n\r\n" + Text1->text();
    // The clipboard is cleared before the new text is set, and the confirmation message is shown
    // only after both.
    services_.clearClipboard();
    services_.setClipboardText(copied);
    services_.messageBox(kCopied);
}

}  // namespace vadem::ui
