/*
 * Drives the campaign window (FormScriptAsks) through the program, with recording services that
 * keep every layout, top-most, message and clipboard request. The fixture opens the window from
 * the main window's Command5, as a user would. The tests then click and hover topics (MainLLL),
 * questions (Command5) and the copy label, and check the heading, text, colours and which panel
 * shows. OrderServices builds the window directly and logs each service call with what Text1
 * showed at that moment, so tests can check the order of Load's steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/RecordingServices.h"
#include "ui/campaign/FormScriptAsks.h"
#include "ui/campaign/StringTable.h"
#include "ui/common/Publisher.h"
#include "ui/program/Program.h"

namespace vadem::testing {
namespace {

using ui::FormScriptAsks;
// A topic is green at rest and blue while the mouse is over it.
constexpr ui::Rgb kGreen{0, 255, 0};
constexpr ui::Rgb kBlue{0, 0, 255};

// Copies the table entry into a std::string so it compares directly with a control's text.
std::string entry(int n) {
    return std::string(ui::campaignText(n));
}

// The campaign window as the program opens it: from the main window's button.
class CampaignWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Opening through the main window lets the program keep track of the window, which
        // closeCampaign and the reopening tests rely on.
        program.mainWindow().Command5->userClick();
        ASSERT_NE(program.campaignWindow(), nullptr);
    }
    FormScriptAsks& c() { return *program.campaignWindow(); }
    // Topic 0 opens the questions panel; topics 1 to 6 show their own entries.
    ui::Label* topic(int k) { return c().MainLLL[static_cast<std::size_t>(k)]; }
    // Questions are indexed 1 to 11 in Command5, matching entries 101 to 111.
    ui::Button* question(int k) { return c().Command5[static_cast<std::size_t>(k)]; }
    std::vector<ui::Rgb> topicColors() {
        std::vector<ui::Rgb> out;
        for (ui::Label* l : c().MainLLL)
            out.push_back(l->foreColor());
        return out;
    }
    // The menu state: the menu panel takes input, the questions panel is hidden, and the text and
    // heading are shown.
    bool menuState() {
        return c().PPPOld->enabled() && !c().PPPShopohat->visible() && c().Text1->shown() &&
               c().LLLHead->shown();
    }

    platform::RecordingServices services;
    // Declared after `services`, so the services exist before the program takes them and outlive
    // it.
    ui::Program program{services};
};

// Records the order of the window's calls and what Text1 held at each.
class OrderServices final : public platform::Services {
public:
    void activateKeyboardLayout(std::string_view id) override { log("layout " + std::string(id)); }
    std::string activeKeyboardLayout() const override { return {}; }
    bool systemSwitchesLayout() const override { return false; }
    void placeTopMost(std::string_view name) override { log("topmost " + std::string(name)); }
    void messageBox(std::string_view text) override { log("message " + std::string(text)); }
    std::string chooseFile(std::string_view title) override {
        log("file " + std::string(title));
        return {};
    }
    bool askYesNo(std::string_view text) override {
        log("ask " + std::string(text));
        return false;
    }
    Answer askYesNoCancel(std::string_view text) override {
        log("ask3 " + std::string(text));
        return Answer::Cancel;
    }
    void clearClipboard() override { log("clear"); }
    void setClipboardText(std::string_view text) override { log("set " + std::string(text)); }
    void yield() override {}
    void redrawNow(std::string_view) override {}

    void log(std::string what) {
        // Each entry is the call, then " | " and Text1's text once a window is attached; an empty
        // tail means Text1 was still empty.
        calls.push_back(what + (window ? " | " + window->Text1->text() : std::string()));
    }
    // Left null until the test attaches the window, because the window needs the services before
    // it exists.
    FormScriptAsks* window = nullptr;
    std::vector<std::string> calls;
};

TEST(CampaignWindowLoad, PlacesOnTopThenShowsTheBannerThenSwitchesToArabic) {
    OrderServices services;
    FormScriptAsks w(services);
    // Attached after construction, so only Load's calls are logged with the text.
    services.window = &w;
    w.Load();
    const std::string banner = entry(118);
    // Top-most comes first, while Text1 is still empty; the layout request comes only after the
    // banner is shown.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"topmost FormScriptAsks | ",
                                                        "layout 00000401 | " + banner}));
    services.calls.clear();
    w.Label9->userClick();
    // The copy puts two CR LF pairs before the shown text, here with an empty heading.
    const std::string copied = "\r\n\r\n" + banner;
    // Order on copy: clear the clipboard, set it, then tell the user, all with the banner still
    // shown.
    EXPECT_EQ(services.calls,
              (std::vector<std::string>{
                  "clear | " + banner, "set " + copied + " | " + banner,
                  "message " + std::string(FormScriptAsks::kCopied) + " | " + banner}));
}

TEST_F(CampaignWindowTest, StartsInTheMenuStateWithTheBanner) {
    EXPECT_EQ(c().Text1->text(), entry(118));
    EXPECT_EQ(c().LLLHead->caption(), "");
    EXPECT_TRUE(menuState());
    // All seven topics start green.
    EXPECT_EQ(topicColors(), std::vector<ui::Rgb>(7, kGreen));
    EXPECT_EQ(services.topMostCalls, std::vector<std::string>{"FormScriptAsks"});
    EXPECT_EQ(services.layout, platform::kArabicLayout);
    // Caption: committee with organisation, telephone, campaign, five blanks between.
    EXPECT_EQ(c().caption(),
              std::string(publisher::kCommittee) + " - " + std::string(publisher::kAssociation) +
                  "     " + std::string(publisher::kTelephone) + "     حملة الروشته بالاسم العلمي");
}

TEST_F(CampaignWindowTest, StackingAndQuestionOrderFollowTheDesign) {
    std::vector<std::string> topLevel;
    // Keeps only the parentless controls, in the order controls() gives them.
    for (ui::Control* k : c().controls()) {
        if (!k->parent()) topLevel.push_back(k->name());
    }
    EXPECT_EQ(topLevel,
              (std::vector<std::string>{"PPPOld", "PPPShopohat", "Text1", "Label9", "LLLHead"}));
    // From top to bottom the buttons read 9, 1 to 7, 10, 8, 11, one button height apart.
    std::vector<ui::Button*> byTop(c().Command5.begin() + 1, c().Command5.end());
    std::sort(byTop.begin(), byTop.end(),
              [](ui::Button* a, ui::Button* b) { return a->top() < b->top(); });
    std::vector<int> order;
    for (ui::Button* b : byTop)
        order.push_back(b->index());
    EXPECT_EQ(order, (std::vector<int>{9, 1, 2, 3, 4, 5, 6, 7, 10, 8, 11}));
    for (std::size_t i = 1; i < byTop.size(); ++i) {
        EXPECT_EQ(byTop[i]->top() - byTop[i - 1]->top(), 525);
    }
    // Question 11 is the cancel button, which is why Esc answers it in the test below.
    EXPECT_TRUE(question(11)->isCancel());
    // Topic 6's caption is the committee's name with one trailing blank.
    EXPECT_EQ(topic(6)->caption(), std::string(publisher::kCommittee) + " ");
}

TEST_F(CampaignWindowTest, TopicsShowTheirEntriesUnderTheirCaptions) {
    // Topics 2 and 3 are crossed: 2 shows entry 115, 3 entry 114.
    const std::vector<std::pair<int, int>> cases = {{1, 113}, {2, 115}, {3, 114},
                                                    {4, 116}, {5, 117}, {6, 119}};
    // For example topic 2 shows entry 115 and sets the heading to its own caption.
    for (auto [k, n] : cases) {
        SCOPED_TRACE(k);
        topic(k)->userClick();
        EXPECT_EQ(c().LLLHead->caption(), topic(k)->caption());
        EXPECT_EQ(c().Text1->text(), entry(n));
        EXPECT_TRUE(menuState());
    }
}

TEST_F(CampaignWindowTest, QuestionsShowTheirAnswersAndReturnToTheMenu) {
    for (int k = 1; k <= 11; ++k) {
        SCOPED_TRACE(k);
        // Each round opens the panel again, because answering a question returns to the menu.
        topic(0)->userClick();
        EXPECT_TRUE(c().PPPShopohat->visible());
        EXPECT_FALSE(c().PPPOld->enabled());
        question(k)->userClick();
        EXPECT_EQ(c().LLLHead->caption(), question(k)->caption());
        // Question k shows entry 100 + k, so question 11 shows entry 111.
        EXPECT_EQ(c().Text1->text(), entry(100 + k));
        EXPECT_TRUE(menuState());
    }
}

TEST_F(CampaignWindowTest, TopicZeroKeepsWhatIsShownUnderThePanel) {
    // Topic 5 fills the heading and text first, so the check shows that topic 0 leaves both as
    // they were.
    topic(5)->userClick();
    topic(0)->userClick();
    EXPECT_EQ(c().LLLHead->caption(), topic(5)->caption());
    EXPECT_EQ(c().Text1->text(), entry(117));
    EXPECT_TRUE(c().PPPShopohat->visible());
}

TEST_F(CampaignWindowTest, EscOnTheQuestionsPanelAnswersQuestionEleven) {
    // In the menu state Esc does nothing: the cancel button is hidden.
    c().userKeyEsc();
    EXPECT_EQ(c().LLLHead->caption(), "");
    EXPECT_EQ(c().Text1->text(), entry(118));

    // With the panel open, the cancel button is visible and Esc acts as a click on question 11.
    topic(0)->userClick();
    c().userKeyEsc();
    EXPECT_EQ(c().LLLHead->caption(), question(11)->caption());
    EXPECT_EQ(c().Text1->text(), entry(111));
    EXPECT_TRUE(menuState());
}

TEST_F(CampaignWindowTest, TheMenuIsInertWhileTheQuestionsPanelIsShown) {
    topic(0)->userClick();
    // Topic 0 is included too: a second click on it while the panel is open changes nothing.
    for (int k = 0; k < 7; ++k) {
        topic(k)->userClick();
        topic(k)->userMouseMove();
    }
    // Even the free menu surface leaves the colours alone while the panel is open.
    c().PPPOld->userMouseMove();
    EXPECT_EQ(c().LLLHead->caption(), "");
    EXPECT_EQ(c().Text1->text(), entry(118));
    EXPECT_TRUE(c().PPPShopohat->visible());
    EXPECT_EQ(topicColors(), std::vector<ui::Rgb>(7, kGreen));
}

TEST_F(CampaignWindowTest, HoverTurnsTopicsBlueAndTheFreeMenuSurfaceGreen) {
    topic(4)->userMouseMove();
    topic(2)->userMouseMove();
    std::vector<ui::Rgb> expected(7, kGreen);
    // Hovering topic 2 does not reset topic 4; only the free surface resets them.
    expected[4] = expected[2] = kBlue;
    EXPECT_EQ(topicColors(), expected);
    // Moving over PPPOld itself turns every topic back to green.
    c().PPPOld->userMouseMove();
    EXPECT_EQ(topicColors(), std::vector<ui::Rgb>(7, kGreen));
}

TEST_F(CampaignWindowTest, AQuestionGivesTopicZeroTheColourOfTopicOne) {
    // Usual path: topic 0 is blue under the mouse when clicked, topic 1 green.
    topic(0)->userMouseMove();
    topic(0)->userClick();
    question(3)->userClick();
    EXPECT_EQ(topic(0)->foreColor(), kGreen);

    // Topic 1 left blue by a hover, topic 0 green when clicked: topic 0 takes the blue.
    topic(1)->userMouseMove();
    topic(0)->userMouseMove();
    c().PPPOld->userMouseMove();
    topic(1)->userMouseMove();
    topic(0)->userClick();
    question(4)->userClick();
    EXPECT_EQ(topic(0)->foreColor(), kBlue);
}

TEST_F(CampaignWindowTest, CopyRightAfterOpeningCopiesTwoLineBreaksAndTheBanner) {
    std::string clipboardAtMessage;
    // Records the clipboard when the message appears, to show it is already set by then.
    services.onMessageBox = [&](const std::string&) { clipboardAtMessage = services.clipboard; };
    c().Label9->userClick();
    EXPECT_EQ(services.clipboard, "\r\n\r\n" + entry(118));
    EXPECT_EQ(clipboardAtMessage, services.clipboard);
    // Exactly one clear, before the single set.
    EXPECT_EQ(services.clipboardClears, 1);
    EXPECT_EQ(services.messages, std::vector<std::string>{std::string(FormScriptAsks::kCopied)});
}

TEST_F(CampaignWindowTest, CopyAfterQuestionSixKeepsTheCaptionsTrailingBlank) {
    topic(0)->userClick();
    question(6)->userClick();
    c().Label9->userClick();
    // The heading is copied as it stands, trailing blank included, then two CR LF pairs and
    // question 6's entry.
    EXPECT_EQ(services.clipboard,
              "بعض الاطباء المنتفعين من الشركات سوف يقاومون \r\n\r\n" + entry(106));
}

TEST_F(CampaignWindowTest, ReopeningStartsAfreshAndTheLayoutStaysArabic) {
    // Leaves the window away from its start: question 2 answered, topic 3 hovered blue, and the
    // panel open again.
    topic(0)->userMouseMove();
    topic(0)->userClick();
    question(2)->userClick();
    topic(3)->userMouseMove();
    topic(0)->userClick();

    // Closing does not switch the layout back, so it stays Arabic.
    program.closeCampaign();
    EXPECT_EQ(program.campaignWindow(), nullptr);
    EXPECT_EQ(services.layout, platform::kArabicLayout);

    // Command6 opens the same window as Command5.
    program.mainWindow().Command6->userClick();
    ASSERT_NE(program.campaignWindow(), nullptr);
    EXPECT_EQ(c().Text1->text(), entry(118));
    EXPECT_EQ(c().LLLHead->caption(), "");
    EXPECT_TRUE(menuState());
    EXPECT_EQ(topicColors(), std::vector<ui::Rgb>(7, kGreen));
    // Each opening places the window on top once and asks for the Arabic layout once.
    EXPECT_EQ(services.topMostCalls,
              (std::vector<std::string>{"FormScriptAsks", "FormScriptAsks"}));
    EXPECT_EQ(services.layoutHistory, (std::vector<std::string>{"00000401", "00000401"}));
}

TEST_F(CampaignWindowTest, BothMainButtonsOpenOneWindowOnly) {
    FormScriptAsks* first = program.campaignWindow();
    // Topic 1's entry (113) would be replaced by the banner if either button loaded the window
    // again.
    topic(1)->userClick();
    program.mainWindow().Command6->userClick();
    program.mainWindow().Command5->userClick();
    EXPECT_EQ(program.campaignWindow(), first);
    EXPECT_EQ(c().Text1->text(), entry(113));  // not loaded again
    // A single top-most call shows the window was opened only once.
    EXPECT_EQ(services.topMostCalls.size(), 1u);
}

}  // namespace
}  // namespace vadem::testing
