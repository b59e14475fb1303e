#include <gtest/gtest.h>

#include <functional>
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

TEST_F(ControlRulesTest, EditsGoInAtTheCaretAndOverTheSelection) {
    struct Case {
        const char* what;
        std::string start;  // set by code: the caret at its end
        std::function<void(TextEditing&)> edit;
        std::string text;
        int anchor, caret, changes;
    };
    const Case cases[] = {
        {"type in the middle", "amxil",
         [](TextEditing& e) {
             e.userSetCaret(2);
             e.userType("o");
         },
         "amoxil", 3, 3, 1},
        {"type over a selection, one change a character", "amoxil",
         [](TextEditing& e) {
             e.userSetCaret(1, 4);
             e.userType("XY");
         },
         "aXYil", 3, 3, 2},
        {"backspace takes the selection first", "abcd",
         [](TextEditing& e) {
             e.userSetCaret(3, 1);
             e.userBackspace(2);
         },
         "d", 0, 0, 2},
        {"backspace at the start", "ab",
         [](TextEditing& e) {
             e.userSetCaret(0);
             e.userBackspace(3);
         },
         "ab", 0, 0, 0},
        {"delete after the caret counts characters", "aبc",
         [](TextEditing& e) {
             e.userSetCaret(1);
             e.userDelete(1);
         },
         "ac", 1, 1, 1},
        {"delete at the end", "ab", [](TextEditing& e) { e.userDelete(1); }, "ab", 2, 2, 0},
        {"paste replaces the selection in one change, up to its line break", "amoxil",
         [](TextEditing& e) {
             e.userSetCaret(2, 6);
             e.userPaste("pan\nx");
         },
         "ampan", 5, 5, 1},
        {"paste of nothing over no selection", "ab", [](TextEditing& e) { e.userPaste(""); }, "ab",
         2, 2, 0},
        {"replace the whole text", "ab", [](TextEditing& e) { e.userReplace("xyz"); }, "xyz", 3, 3,
         1},
        {"undo restores text and selection; undo again takes it back", "abc",
         [](TextEditing& e) {
             e.userSetCaret(0, 2);
             e.userType("X");
             e.userUndo();
         },
         "abc", 2, 0, 2},
        {"undo twice", "abc",
         [](TextEditing& e) {
             e.userBackspace(1);
             e.userUndo();
             e.userUndo();
         },
         "ab", 2, 2, 3},
        {"a caret beyond the text is clamped", "ab", [](TextEditing& e) { e.userSetCaret(9, -3); },
         "ab", 0, 2, 0},
    };
    for (const Case& c : cases) {
        box->setText("");
        box->setText(c.start);
        log.clear();
        c.edit(*box);
        EXPECT_EQ(box->text(), c.text) << c.what;
        EXPECT_EQ(box->anchor(), c.anchor) << c.what;
        EXPECT_EQ(box->caret(), c.caret) << c.what;
        EXPECT_EQ(static_cast<int>(log.size()), c.changes) << c.what;
    }
}

TEST_F(ControlRulesTest, AHandlerThatRewritesTheTextLeavesTheCaretAtItsEndAndNothingToUndo) {
    box->onChange = [this] {
        if (box->text() == "ab!") box->setText("AB!");
    };
    box->setText("ab");
    box->userSetCaret(0);
    box->userType("x");  // not rewritten: the caret stays after what was typed
    EXPECT_EQ(box->caret(), 1);
    box->userSetCaret(3);
    box->userType("!");
    EXPECT_EQ(box->text(), "xab!");
    box->setText("ab");
    box->userType("!");
    EXPECT_EQ(box->text(), "AB!");
    EXPECT_EQ(box->caret(), 3);
    EXPECT_FALSE(box->canUndo());
    box->userUndo();
    EXPECT_EQ(box->text(), "AB!");

    // An editable combo box deselects when edited, and its caret follows a picked entry.
    edit->userPick(1);
    EXPECT_EQ(edit->caret(), 4);
    edit->userSetCaret(0);
    edit->userType("1");
    EXPECT_EQ(edit->text(), "12.00");
    EXPECT_EQ(edit->selected(), -1);
    pick->userType("x");  // a pick-only box takes no typing
    EXPECT_EQ(pick->text(), "");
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
    list->addItem("x");
    list->addItem("y");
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
    for (int i = 0; i < sorted->count(); ++i)
        texts.emplace_back(sorted->text(i));
    EXPECT_EQ(texts, (std::vector<std::string>{"Alpha", "ALPHA", "alpha", "beta", "gamma"}));
}

TEST_F(ControlRulesTest, RowEntriesShowTheTextOfTheirRowReadOnlyWhenAsked) {
    const std::vector<std::string> names = {"", "Zantac", "amoxil", "Brufen"};
    int reads = 0;
    auto rowText = [&](int row) -> std::string_view {
        ++reads;
        return names[static_cast<std::size_t>(row)];
    };
    list->setRowText(rowText);
    list->setRows({3, 1, 2});
    EXPECT_EQ(reads, 0);  // listing rows copies no name
    list->addItem("notice");
    EXPECT_EQ(list->text(0), "Brufen");
    EXPECT_EQ(list->row(0), 3);
    EXPECT_EQ(list->text(3), "notice");
    EXPECT_EQ(list->row(3), 0);  // a text of its own has no row

    // A sorted list orders rows by their texts, own texts among them.
    sorted->setRowText(rowText);
    sorted->setRows({1, 2, 3});
    sorted->addItem("BRUFEN");
    std::vector<int> rows;
    for (int i = 0; i < sorted->count(); ++i)
        rows.push_back(sorted->row(i));
    EXPECT_EQ(rows, (std::vector<int>{2, 3, 0, 1}));
    EXPECT_EQ(sorted->text(2), "BRUFEN");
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
    list->setRows(std::vector<int>(13000, 1));  // a whole result is one change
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
