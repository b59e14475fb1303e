/*
 * Tests the behaviour rules of the UI controls through one fixture window holding a panel with a
 * text box, a label and a three-button control array, plus a free text box, a plain and a sorted
 * list box, and a pick-only and an editable combo box. Every handler the fixture sets appends a
 * line to the shared log. Each test drives the controls through their user-input methods or from
 * code, then compares the log and the controls' state with the expected sequence. Google Test
 * builds a fresh fixture for each test, so every test starts with an empty log.
 */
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
    // Controls made with an empty Rect sit at the origin under the 500 by 500 panel; the Tab tests
    // move Other and List beside it, because a shown panel over a control's centre keeps Tab from
    // stopping there.
    ControlRulesTest() : w("W", "W", Window::Frame{.clientWidth = 1000, .clientHeight = 1000}) {
        panel = &w.make<Panel>("Panel", -1, nullptr, Rect{0, 0, 500, 500}, Look{});
        box = &w.make<TextBox>("Box", -1, panel, Rect{}, Look{});
        other = &w.make<TextBox>("Other", -1, nullptr, Rect{}, Look{});
        list = &w.make<ListBox>("List", -1, nullptr, Rect{}, Look{});
        // The trailing true makes this list sorted: the sorting tests show entries ordered
        // ignoring case.
        sorted = &w.make<ListBox>("Sorted", -1, nullptr, Rect{}, Look{}, true);
        pick = &w.make<ComboBox>("Pick", -1, nullptr, Rect{}, Look{}, ComboBox::Style::PickOnly,
                                 std::vector<std::string>{"a", "b"});
        edit = &w.make<ComboBox>("Edit", -1, nullptr, Rect{}, Look{}, ComboBox::Style::Editable,
                                 std::vector<std::string>{"0.00", "2.00"});
        label = &w.make<Label>("Label", -1, panel, Rect{}, Look{}, "cap");
        // The three buttons share the name Arr and are told apart by index, found as "Arr(0)" to
        // "Arr(2)"; each lambda captures its own i, so one handler body logs which member ran.
        for (int i = 0; i < 3; ++i) {
            auto& b = w.make<Button>("Arr", i, panel, Rect{}, Look{}, "b");
            b.onClick = [this, i] { log.push_back("Arr(" + std::to_string(i) + ").Click"); };
        }
        box->onChange = [this] { log.push_back("Box.Change:" + box->text()); };
        box->onClick = [this] { log.push_back("Box.Click"); };
        box->onGotFocus = [this] { log.push_back("Box.GotFocus"); };
        // Other refuses the focus while Box is empty by handing it straight back, which the click
        // and Tab tests rely on.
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

// The second "ab" equals the current text, so only two of the three calls log a Change.
TEST_F(ControlRulesTest, TextFromCodeRunsChangeOnlyWhenItChanges) {
    box->setText("ab");
    box->setText("ab");
    box->setText("");
    EXPECT_EQ(log, (Log{"Box.Change:ab", "Box.Change:"}));
}

// "aب" is two characters but three bytes; typing logs one Change per character, one backspace
// removes the whole ب, and the repeated identical replace logs nothing.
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
        // anchor and caret are character offsets; changes is the number of log lines, one per
        // Change.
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
             // userSetCaret takes the caret first and the anchor second, so this selects "mox"; X
             // replaces it (first change) and Y is inserted after it (second), leaving the caret
             // at 3.
             e.userSetCaret(1, 4);
             e.userType("XY");
         },
         "aXYil", 3, 3, 2},
        {"backspace takes the selection first", "abcd",
         [](TextEditing& e) {
             // Selects "bc" from 1 to 3; the first backspace removes it, giving "ad" with the
             // caret at 1, and the second removes "a", giving "d" at 0: two changes.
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
             // Only "pan" before the line break is kept; it replaces "oxil" from 2 to 6, giving
             // "ampan" with the caret at 5.
             e.userPaste("pan\nx");
         },
         "ampan", 5, 5, 1},
        {"paste of nothing over no selection", "ab", [](TextEditing& e) { e.userPaste(""); }, "ab",
         2, 2, 0},
        {"replace the whole text", "ab", [](TextEditing& e) { e.userReplace("xyz"); }, "xyz", 3, 3,
         1},
        {"undo restores text and selection; undo again takes it back", "abc",
         [](TextEditing& e) {
             // Undo brings back "abc" with the caret at 0 and the anchor at 2, as selected; typing
             // and undoing each log one change.
             e.userSetCaret(0, 2);
             e.userType("X");
             e.userUndo();
         },
         "abc", 2, 0, 2},
        {"undo twice", "abc",
         [](TextEditing& e) {
             // Backspace gives "ab", undo restores "abc", and the second undo takes that back to
             // "ab": three changes.
             e.userBackspace(1);
             e.userUndo();
             e.userUndo();
         },
         "ab", 2, 2, 3},
        {"a caret beyond the text is clamped", "ab", [](TextEditing& e) { e.userSetCaret(9, -3); },
         "ab", 0, 2, 0},
    };
    // Clearing first makes setText(c.start) a real change even when the previous case ended on the
    // same text, so every case starts as code-set text does; log.clear then drops those Change
    // lines.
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
    // Only the text "ab!" is rewritten, so the first two typings below pass through unchanged.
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
    // "ab!" is rewritten to "AB!" inside the Change handler; the caret goes to its end at 3 and
    // the undo history is emptied, so the undo below leaves the text as it is.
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
    // Other takes the focus, logs GotFocus, and returns it to the still-empty Box, so the focus
    // ends on Box.
    other->userClick();
    EXPECT_EQ(w.focus(), box);
    EXPECT_EQ(log,
              (Log{"Box.GotFocus", "Box.Click", "Box.Click", "Other.GotFocus", "Box.GotFocus"}));
}

TEST_F(ControlRulesTest, HiddenOrDisabledPanelsPassNoInputToTheirChildren) {
    // Every control acted on here is a child of the panel, so none of them logs anything while it
    // is disabled or hidden.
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

// A click on a control that takes the mouse itself is a press and a release on it.
TEST_F(ControlRulesTest, AClickIsAPressAndAReleaseOnTheSameControl) {
    label->onMouseUp = [this] { log.push_back("Label.MouseUp"); };
    label->onClick = [this] { log.push_back("Label.Click"); };
    // A release over the control after its own press logs MouseUp and Click; a release dragged
    // off, or one with no press before it, logs MouseUp only.
    label->userMouseDown();
    label->userRelease(true);
    label->userMouseDown();
    label->userRelease(false);  // dragged off before the release
    label->userRelease(true);   // a release without a press of its own
    EXPECT_EQ(log, (Log{"Label.MouseDown", "Label.MouseUp", "Label.Click", "Label.MouseDown",
                        "Label.MouseUp", "Label.MouseUp"}));
}

TEST_F(ControlRulesTest, ControlArrayMembersShareOneHandlerWithTheirIndex) {
    w.find("Arr(2)")->userClick();
    w.find("Arr(0)")->userClick();
    // There is no fourth member, so looking it up gives null.
    EXPECT_EQ(w.find("Arr(3)"), nullptr);
    EXPECT_EQ(log, (Log{"Arr(2).Click", "Arr(0).Click"}));
}

TEST_F(ControlRulesTest, ListSelection) {
    list->addItem("x");
    list->addItem("y");
    // The first select from code runs Click; the repeat does not, but the user selecting the same
    // entry does; clear resets the selection to -1 without a Click.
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
    // Case is ignored when ordering, and each new entry goes after those it equals, so the three
    // spellings of alpha keep the order they were added in.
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
    // Rows are row numbers into names; text(i) reads them through rowText only when asked, and an
    // item added by its own text reports row 0.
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
    // Ignoring case, the order is amoxil (2), Brufen (3), the own BRUFEN (0) after its equal, then
    // Zantac (1).
    EXPECT_EQ(rows, (std::vector<int>{2, 3, 0, 1}));
    EXPECT_EQ(sorted->text(2), "BRUFEN");
}

TEST_F(ControlRulesTest, ComboSelection) {
    pick->select(1);
    pick->select(1);       // the entry already selected: nothing (our choice)
    // Setting the text "a" selects entry 0 and runs Click; "zzz" matches no entry, so the
    // pick-only box ignores it and its text stays "a".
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
    // The label already has the caption "cap" and the second colour equals the first, so neither
    // logs; 13000 rows set at once report a single Items change.
    label->setCaption("cap");
    label->setForeColor(Rgb{1, 2, 3});
    label->setForeColor(Rgb{1, 2, 3});
    list->setRows(std::vector<int>(13000, 1));  // a whole result is one change
    EXPECT_EQ(seen, (std::vector<Prop>{Prop::ForeColor, Prop::Items}));
}

TEST_F(ControlRulesTest, EscClicksTheShownCancelButton) {
    auto* cancel = static_cast<Button*>(w.find("Arr(2)"));
    // No cancel button yet: Esc does nothing; with the panel hidden the cancel button is not shown
    // and is skipped too.
    w.userKeyEsc();
    cancel->setCancel(true);
    panel->setVisible(false);
    w.userKeyEsc();
    panel->setVisible(true);
    w.userKeyEsc();
    EXPECT_EQ(log, (Log{"Arr(2).Click"}));
}

TEST_F(ControlRulesTest, TabPassesOverAStopWhoseGotFocusSendsTheFocusBack) {
    other->setRect({600, 600, 100, 100});  // beside the panel, not under it
    list->setRect({600, 800, 100, 100});
    w.setTabOrder({box, other, list});
    w.setFocus(box);
    log.clear();
    // Tab reaches Other, which returns the focus to Box; Tab then moves on past Other to List.
    // List has no GotFocus handler, so it logs nothing.
    w.userKey({.key = Key::Tab});  // Other sends the focus back to the empty Box: on to List
    EXPECT_EQ(w.focus(), list);
    EXPECT_EQ(log, (Log{"Other.GotFocus", "Box.GotFocus"}));
    w.userKey({.key = Key::Tab, .shift = true});  // back into Other, which sends it to Box
    EXPECT_EQ(w.focus(), box);
    // Shift+Tab from the first stop wraps to the last.
    w.userKey({.key = Key::Tab, .shift = true});  // wraps past List's end
    EXPECT_EQ(w.focus(), list);
}

TEST_F(ControlRulesTest, TabSkipsHiddenControlsAndControlsUnderAShownPanel) {
    // A separate window, so the fixture's panel covers none of these. Under's centre (200, 150)
    // lies inside Cover's 600 by 600; HalfOut's centre (700, 50) does not.
    Window v("V", "V", Window::Frame{.clientWidth = 1000, .clientHeight = 1000});
    auto& cover = v.make<Panel>("Cover", -1, nullptr, Rect{0, 0, 600, 600}, Look{});
    auto& onCover = v.make<Button>("OnCover", -1, &cover, Rect{10, 10, 100, 100}, Look{}, "");
    auto& under = v.make<TextBox>("Under", -1, nullptr, Rect{100, 100, 200, 100}, Look{});
    auto& halfOut = v.make<TextBox>("HalfOut", -1, nullptr, Rect{500, 0, 400, 100}, Look{});
    auto& hidden = v.make<TextBox>("Hidden", -1, nullptr, Rect{700, 700, 100, 100}, Look{});
    hidden.setVisible(false);
    v.setTabOrder({&under, &halfOut, &hidden, &onCover});
    // Under's centre lies under the panel above it; HalfOut's centre does not.
    EXPECT_TRUE(v.covered(&under));
    EXPECT_FALSE(v.covered(&halfOut));
    EXPECT_FALSE(v.covered(&onCover));  // its own panel does not cover it
    // Under is covered and Hidden is not shown, so Tab stops at HalfOut and then OnCover; once
    // Cover is hidden, OnCover goes with it and Under is no longer covered.
    v.userKeyTab(false);
    EXPECT_EQ(v.focus(), &halfOut);
    v.userKeyTab(false);
    EXPECT_EQ(v.focus(), &onCover);
    cover.setVisible(false);
    v.userKeyTab(false);
    EXPECT_EQ(v.focus(), &under);
}

TEST_F(ControlRulesTest, ListKeysMoveTheSelectionAndRunClickUnlessTheListChoosesOnEnter) {
    for (const char* name : {"Alpha", "beta", "Bravo", "Charlie", "delta"})
        sorted->addItem(name);
    sorted->setRect({600, 0, 300, 3000});  // a page holds them all
    w.setFocus(sorted);
    sorted->onClick = [this] {
        log.push_back("Sorted.Click:" + std::to_string(sorted->selected()));
    };
    struct Step {
        KeyPress key;
        int selected;
    };
    // Sorted order is Alpha, beta, Bravo, Charlie, delta. Keys that leave the selection where it
    // is (Down at the end, Up at the start, "x") log no Click: seven moves, seven Clicks. After
    // Bravo, "brb" fits nothing, so "b" alone searches on from 2 and wraps to beta.
    const Step steps[] = {
        {{.key = Key::Down}, 0},
        {{.key = Key::End}, 4},
        {{.key = Key::Down}, 4},
        {{.key = Key::Home}, 0},
        {{.key = Key::Up}, 0},
        {{.key = Key::PageDown}, 4},
        {{.key = Key::Character, .character = "b"}, 1},  // after the selection, wrapping
        {{.key = Key::Character, .character = "r"}, 2},  // "br": narrows to Bravo
        {{.key = Key::Character, .character = "b"}, 1},  // "brb" fits none: "b" again
        {{.key = Key::Character, .character = "x"}, 1},  // no entry: stays
    };
    for (const Step& s : steps) {
        sorted->userKey(s.key);
        EXPECT_EQ(sorted->selected(), s.selected) << s.key.character;
    }
    EXPECT_EQ(log, (Log{"Sorted.Click:0", "Sorted.Click:4", "Sorted.Click:0", "Sorted.Click:4",
                        "Sorted.Click:1", "Sorted.Click:2", "Sorted.Click:1"}));
    log.clear();
    // A list that chooses on Enter moves its selection silently and runs Click only on Enter.
    sorted->setChoosesOnEnter(true);
    sorted->userKey({.key = Key::Down});
    EXPECT_EQ(sorted->selected(), 2);
    EXPECT_TRUE(log.empty());
    sorted->userKey({.key = Key::Enter});
    EXPECT_EQ(log, (Log{"Sorted.Click:2"}));
}

// Shift together with Alt or Ctrl is a switch whichever of the two is the key pressed; Shift
// alone, Ctrl+Alt, all three, or a chord whose key is not a modifier is not.
TEST_F(ControlRulesTest, LayoutSwitchChords) {
    const struct {
        KeyPress key;
        bool isSwitch;
    } cases[] = {
        {{.key = Key::Shift, .alt = true}, true},
        {{.key = Key::Alt, .shift = true}, true},
        {{.key = Key::Shift, .ctrl = true}, true},
        {{.key = Key::Ctrl, .shift = true}, true},
        {{.key = Key::Shift}, false},
        {{.key = Key::Alt, .ctrl = true}, false},
        {{.key = Key::Shift, .ctrl = true, .alt = true}, false},
        {{.key = Key::Tab, .shift = true, .alt = true}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.key.isLayoutSwitch(), c.isSwitch) << static_cast<int>(c.key.key);
}

TEST_F(ControlRulesTest, SingleLineBoxesKeepAPasteUpToItsFirstLineBreak) {
    // "\r\n", "\n" and "\r" each end what is kept; the blanks around "amo" stay.
    box->userPaste(" amo \r\nxyz");
    EXPECT_EQ(box->text(), " amo ");  // blanks kept: matching is exact
    box->userSelectAll();
    box->userPaste("b\nc\rd");
    EXPECT_EQ(box->text(), "b");
    log.clear();
    // Nothing comes before the break and nothing is selected, so the text and the log are
    // untouched.
    box->userPaste("\nxyz");  // keeps nothing, over no selection: no change
    EXPECT_EQ(box->text(), "b");
    EXPECT_TRUE(log.empty());
    edit->userReplace("2.00\r");
    EXPECT_EQ(edit->text(), "2.00");
    TextBox& area =
        w.make<TextBox>("Area", -1, nullptr, Rect{}, Look{}, TextBox::Options{.multiLine = true});
    // A multi-line box keeps the whole paste, line break included.
    area.userPaste("one\r\ntwo");
    EXPECT_EQ(area.text(), "one\r\ntwo");
}

}  // namespace
}  // namespace vadem::ui
