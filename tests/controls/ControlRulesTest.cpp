#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/controls/ComboBox.h"
#include "ui/controls/ListBox.h"
#include "ui/controls/TextBox.h"
#include "ui/controls/Window.h"

namespace vadem::ui {
namespace {

// A window with one of each control and a log of the events they run.
class ControlRulesTest : public ::testing::Test {
protected:
    ControlRulesTest() : w("W", "W", Window::Frame{.clientWidth = 1000, .clientHeight = 1000}) {
        panel = &w.make<Panel>("Panel", -1, nullptr, Rect{0, 0, 500, 500}, Look{});
        box = &w.make<TextBox>("Box", -1, panel, Rect{}, Look{});
        other = &w.make<TextBox>("Other", -1, nullptr, Rect{}, Look{});
        list = &w.make<ListBox>("List", -1, nullptr, Rect{}, Look{});
        sorted = &w.make<ListBox>("Sorted", -1, nullptr, Rect{}, Look{}, true);
        pick = &w.make<ComboBox>("Pick", -1, nullptr, Rect{}, Look{}, ComboBox::Style::PickOnly,
                                 std::vector<std::string>{"a", "b"});
        edit = &w.make<ComboBox>("Edit", -1, nullptr, Rect{}, Look{}, ComboBox::Style::Editable,
                                 std::vector<std::string>{"0.00", "2.00"});
        label = &w.make<Label>("Label", -1, panel, Rect{}, Look{}, "cap");
        for (int i = 0; i < 3; ++i) {
            auto& b = w.make<Button>("Arr", i, panel, Rect{}, Look{}, "b");
            b.onClick = [this, i] { log.push_back("Arr(" + std::to_string(i) + ").Click"); };
        }
        box->onChange = [this] { log.push_back("Box.Change:" + box->text()); };
        box->onClick = [this] { log.push_back("Box.Click"); };
        box->onGotFocus = [this] { log.push_back("Box.GotFocus"); };
        other->onGotFocus = [this] {
            log.push_back("Other.GotFocus");
            if (box->text().empty()) w.setFocus(box);  // sends the focus back, as some boxes do
        };
        list->onClick = [this] { log.push_back("List.Click:" + std::to_string(list->selected())); };
        pick->onClick = [this] { log.push_back("Pick.Click:" + pick->text()); };
        edit->onClick = [this] { log.push_back("Edit.Click:" + edit->text()); };
        label->onMouseDown = [this] { log.push_back("Label.MouseDown"); };
    }

    Window w;
    Panel* panel;
    TextBox *box, *other;
    ListBox *list, *sorted;
    ComboBox *pick, *edit;
    Label* label;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(ControlRulesTest, TextFromCodeRunsChangeOnlyWhenItChanges) {
    box->setText("ab");
    box->setText("ab");
    box->setText("");
    EXPECT_EQ(log, (Log{"Box.Change:ab", "Box.Change:"}));
}

TEST_F(ControlRulesTest, TypingIsOneChangePerCharacterCountingCharactersNotBytes) {
    box->userType("aب");
    box->userBackspace(1);
    box->userReplace("xyz");
    box->userReplace("xyz");
    EXPECT_EQ(log, (Log{"Box.Change:a", "Box.Change:aب", "Box.Change:a", "Box.Change:xyz"}));
}

TEST_F(ControlRulesTest, ClickMovesTheFocusFirstAndGotFocusMayMoveItOn) {
    box->userClick();
    box->userClick();  // already focused: Click only
    other->userClick();
    EXPECT_EQ(w.focus(), box);
    EXPECT_EQ(log,
              (Log{"Box.GotFocus", "Box.Click", "Box.Click", "Other.GotFocus", "Box.GotFocus"}));
}

TEST_F(ControlRulesTest, HiddenOrDisabledPanelsPassNoInputToTheirChildren) {
    panel->setEnabled(false);
    label->userMouseDown();
    box->userClick();
    box->userType("a");
    w.find("Arr(1)")->userClick();
    panel->setEnabled(true);
    panel->setVisible(false);
    label->userMouseDown();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(box->shown());
    box->setText("code");  // code still reaches it
    EXPECT_EQ(log, (Log{"Box.Change:code"}));
}

TEST_F(ControlRulesTest, ControlArrayMembersShareOneHandlerWithTheirIndex) {
    w.find("Arr(2)")->userClick();
    w.find("Arr(0)")->userClick();
    EXPECT_EQ(w.find("Arr(3)"), nullptr);
    EXPECT_EQ(log, (Log{"Arr(2).Click", "Arr(0).Click"}));
}

TEST_F(ControlRulesTest, ListSelection) {
    list->addItem("x", 7);
    list->addItem("y", 9);
    list->select(1);
    list->select(1);      // same selection from code: nothing
    list->userSelect(1);  // the user clicks it again: Click
    list->clear();
    EXPECT_EQ(list->selected(), -1);
    EXPECT_EQ(log, (Log{"List.Click:1", "List.Click:1"}));
}

TEST_F(ControlRulesTest, SortedListInsertsIgnoringCaseAfterEqualEntries) {
    for (const char* s : {"beta", "Alpha", "ALPHA", "gamma", "alpha"})
        sorted->addItem(s);
    std::vector<std::string> texts;
    for (const auto& e : sorted->entries())
        texts.push_back(e.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Alpha", "ALPHA", "alpha", "beta", "gamma"}));
}

TEST_F(ControlRulesTest, ComboSelection) {
    pick->select(1);
    pick->select(1);       // the entry already selected: nothing (our choice)
    pick->setText("a");    // text set to an entry selects it
    pick->setText("zzz");  // a pick-only list shows only its entries
    pick->userPick(0);     // the user picks the chosen entry again: Click
    EXPECT_EQ(pick->text(), "a");
    edit->userType("1.5");  // typing into an editable combo runs nothing
    EXPECT_EQ(edit->selected(), -1);
    edit->userPick(1);
    EXPECT_EQ(log, (Log{"Pick.Click:b", "Pick.Click:a", "Pick.Click:a", "Edit.Click:2.00"}));
}

TEST_F(ControlRulesTest, ObserverHearsOnlyRealChanges) {
    std::vector<Prop> seen;
    w.setObserver([&](Control*, Prop p) { seen.push_back(p); });
    label->setCaption("cap");
    label->setForeColor(Rgb{1, 2, 3});
    label->setForeColor(Rgb{1, 2, 3});
    std::vector<ListEntry> many(13000, ListEntry{"x", 1});
    list->setEntries(many);  // a whole result is one change
    EXPECT_EQ(seen, (std::vector<Prop>{Prop::ForeColor, Prop::Items}));
}

TEST_F(ControlRulesTest, EscClicksTheShownCancelButton) {
    auto* cancel = static_cast<Button*>(w.find("Arr(2)"));
    w.userKeyEsc();
    cancel->setCancel(true);
    panel->setVisible(false);
    w.userKeyEsc();
    panel->setVisible(true);
    w.userKeyEsc();
    EXPECT_EQ(log, (Log{"Arr(2).Click"}));
}

}  // namespace
}  // namespace vadem::ui
