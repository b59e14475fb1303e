/*
 * Checks the name searches of the main window over a small register: trade and generic name within
 * a chosen form, the two partial-name boxes (Text4, Text5), and the three-box segment rows for
 * generic and trade names. Each test types, replaces or clicks through the fixture, then reads
 * List1's row numbers, the status line, the list colour and the Label31 banner. A product put at
 * kRowCount catches a scan that stops before the last row, and earlierSearch sets a recognisable
 * status so a test can show that an early stop left it alone. The last tests count services.yields
 * and type from inside onYield to interrupt a running scan.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "support/Fixture.h"

namespace vadem::testing {
namespace {

using ui::Rgb;
using Rows = std::vector<int>;

// Trade-name, combined and segment results are green; generic-name and generic-part results are
// blue.
constexpr Rgb kGreen{0, 128, 0};
constexpr Rgb kBlue{30, 157, 242};
constexpr Rgb kRed{255, 0, 0};
// The two lines List1 shows when a search finds nothing.
const std::vector<std::string> kNotice = {"You try to search about unregistered drug",
                                          "انت تحاول البحث عن دواء غير مسجل"};

// Rows 1-11, plus one product at the very last row, so a scan that stops short shows.
const std::vector<Product> kRegister = {
    {.tx = "Amoxor 500 Cap", .gx = "Amoxicillin", .px = "5"},                        // 1
    {.tx = "Klavuren 1g Tab", .gx = "Amoxicillin + Clavulanic Acid", .px = "12.5"},  // 2
    {.tx = "AMOXOR 250 SUSP", .gx = "AMOXICILLIN", .px = "5"},                       // 3
    {.tx = "Capolem 25 Tab", .gx = "Captopril", .px = "5"},                          // 4
    {.tx = "Omelo 20", .gx = "Omeprazole", .px = "5"},         // 5: a capsule without "cap"
    {.tx = "Amoxor 500 Cap", .gx = "Amoxicillin", .px = "7"},  // 6: same name again
    {.tx = "Dolarin Extra Tab", .gx = "", .px = "5"},          // 7: no generic name
    {.tx = "", .gx = "Paracetamol", .px = "5"},                // 8: no trade name
    {.tx = "Clavomax Syr", .gx = "Clavulanic Acid + Amoxicillin", .px = "9"},  // 9
    {.tx = "Fenbrin 400 Tab", .gx = "Ibuprofen", .px = "5"},                   // 10
    {.tx = "دواء شراب", .gx = "مادة فعالة", .px = "3"},                        // 11
};
// What List1's rows are after a search that found `rows`: the notice lines carry row 0.
Rows listed(const Rows& rows) {
    // For example, an empty result becomes {0, 0}, one row 0 for each notice line.
    return rows.empty() ? Rows{0, 0} : rows;
}

// Only row kRowCount holds it; rows 12 up to it stay empty.
const Product kLastRow{.tx = "Zamox Cap", .gx = "Amoxicillin", .px = "5"};  // row 13000

class NameSearchTest : public MainWindowTest {
protected:
    void SetUp() override {
        // The expectations below count this row after load, so the register's last row takes part
        // in every scan.
        put(kRowCount, kLastRow);
        load(kRegister);
    }

    // Unlike a bare find, this fails the test at once when the form is not among the items.
    void pickForm(std::string_view form) {
        const auto& items = w->ComboForms->items();
        auto it = std::find(items.begin(), items.end(), form);
        ASSERT_NE(it, items.end()) << form;
        w->ComboForms->userPick(static_cast<int>(it - items.begin()));
    }

    // A search of some other kind, so that early stops can show they left it alone.
    void earlierSearch() {
        // An odd colour and the description "earlier" make the previous search's status and colour
        // easy to recognise.
        w->showSearch({1}, Rgb{1, 2, 3}, "earlier", false);
        ASSERT_EQ(status(), "earlier       Found item  =   1");
    }

    // Builds a status line the way the window does, e.g. found("d", 2) is "d" followed by seven
    // blanks and "Found item  =   2".
    static std::string found(const std::string& description, std::size_t count) {
        return description + "       Found item  =   " + std::to_string(count);
    }

    std::string label31() const { return w->Label31->caption(); }
};

// --- Trade and generic name ---------------------------------------------------------

struct NameCase {
    const char* form;
    const char* typed;
    Rows rows;
};

// Trade-name matching ignores letter case. Within a form the trade name must also contain the form
// text: "Capolem 25 Tab" passes "cap", but "Omelo 20" does not.
TEST_F(NameSearchTest, TradeNameWithinEachForm) {
    const NameCase cases[] = {
        {"All Forms", "am", {1, 3, 6, kRowCount}},  // any letter case, duplicates in row order
        {"All Forms", "AM", {1, 3, 6, kRowCount}},
        {"cap", "am", {1, 6, kRowCount}},
        {"cap", "25", {4}},            // "cap" inside the longer word "Capolem" passes
        {"cap", "om", {}},             // a capsule whose name lacks "cap" does not
        {"tab", "ab", {2, 4, 7, 10}},  // the two tests may match at the same place
        {"All Forms", "دو", {11}},     // Arabic is matched as typed
        {"All Forms", "zz", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " / " + c.typed);
        pickForm(c.form);
        // Emptied first so that userReplace is always a change and runs the search.
        w->Text1->setText("");
        w->Text1->userReplace(c.typed);
        EXPECT_EQ(list1Rows(), listed(c.rows));
        EXPECT_EQ(status(), found(std::string("All drugs which its Trade Name contains letters (") +
                                      c.typed + ")  - Search In  (" + c.form + ")",
                                  c.rows.size()));
        // An empty result shows the notice in red; any other result is green.
        EXPECT_EQ(listColor(), c.rows.empty() ? kRed : kGreen);
        if (c.rows.empty()) {
            EXPECT_EQ(list1(), kNotice);
        }
    }
}

TEST_F(NameSearchTest, TradeNameListsTheTradeNamesOfTheRows) {
    // Trade names are listed in row order, including the repeated "Amoxor 500 Cap".
    w->Text1->userType("mox");
    EXPECT_EQ(list1(), (std::vector<std::string>{"Amoxor 500 Cap", "AMOXOR 250 SUSP",
                                                 "Amoxor 500 Cap", "Zamox Cap"}));
}

// Within a form, one character in the trade-name box does not search: the list is emptied but
// status, colour and banner stay.
TEST_F(NameSearchTest, OneCharacterInTradeNameOnlyEmptiesTheList) {
    pickForm("tab");
    earlierSearch();
    const std::string banner = label31();
    w->Text1->userType("a");
    EXPECT_TRUE(list1().empty());
    EXPECT_EQ(status(), found("earlier", 1));
    EXPECT_EQ(listColor(), (Rgb{1, 2, 3}));
    EXPECT_EQ(label31(), banner);
    // An Arabic letter is one character, though two bytes.
    w->Text1->userReplace("د");
    EXPECT_TRUE(list1().empty());
    EXPECT_EQ(status(), found("earlier", 1));
}

// Generic-name matching also ignores case ("AMOX"), and within a form it also requires the form
// text in the trade name. For example, in "tab" with "a": rows 2 and 4 have "a" in the generic
// name, row 7 has no generic name and row 10's "Ibuprofen" has no "a".
TEST_F(NameSearchTest, GenericNameWithinEachForm) {
    const NameCase cases[] = {
        {"All Forms", "AMOX", {1, 2, 3, 6, 9, kRowCount}},
        {"All Forms", "clav", {2, 9}},
        {"tab", "a", {2, 4}},  // within a form one character searches
        // An emptied box within a form: every product of the form with a generic name.
        {"cap", "", {1, 4, 6, kRowCount}},
        {"All Forms", "xyz", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " / " + c.typed);
        pickForm(c.form);
        w->Text2->setText("q");  // so that the case's text is a change, even ""
        w->Text2->userReplace(c.typed);
        EXPECT_EQ(list1Rows(), listed(c.rows));
        EXPECT_EQ(status(),
                  found(std::string("All drugs which its Generic Name contains letters (") +
                            c.typed + ")  - Search In  (" + c.form + ")",
                        c.rows.size()));
        // Blue for generic results, red for the notice.
        EXPECT_EQ(listColor(), c.rows.empty() ? kRed : kBlue);
    }
}

// Over All Forms one character in the generic box only empties the list; the banner still says all
// drugs.
TEST_F(NameSearchTest, OneCharacterInGenericNameOverAllFormsOnlyEmptiesTheList) {
    earlierSearch();
    w->Text2->userType("a");
    EXPECT_TRUE(list1().empty());
    EXPECT_EQ(status(), found("earlier", 1));
    EXPECT_EQ(listColor(), (Rgb{1, 2, 3}));
    EXPECT_EQ(label31(), "You Search in all drug list");
}

TEST_F(NameSearchTest, ClickIntoAnEmptyNameBoxClearsTheForm) {
    w->Text1->userType("am");
    w->Text4->setText("p");  // another box that the reset empties
    // Text2 is empty, so this click resets the form: Text1, Text4, the list and the status are all
    // emptied.
    w->Text2->userClick();
    EXPECT_EQ(w->Text1->text(), "");
    EXPECT_EQ(w->Text4->text(), "");
    EXPECT_TRUE(list1().empty());
    EXPECT_EQ(status(), "");

    // A click into a box that holds text does nothing.
    w->Text1->userType("am");
    const std::string before = status();
    // Text1 holds "am", so the click keeps the box, the status and the listed rows.
    w->Text1->userClick();
    EXPECT_EQ(w->Text1->text(), "am");
    EXPECT_EQ(status(), before);
    EXPECT_EQ(list1Rows(), (Rows{1, 3, 6, kRowCount}));
    w->Text2->userType("clav");
    w->Text2->userClick();
    EXPECT_EQ(w->Text2->text(), "clav");
}

// --- Form choice ----------------------------------------------------------------------

TEST_F(NameSearchTest, BannerForEveryForm) {
    // Long names shown in the banner for thirteen forms, with spellings such as "Amboules" and
    // "Cearms" kept exactly as the banner shows them.
    const std::vector<std::pair<std::string, std::string>> longNames = {{"amp", "Amboules"},
                                                                        {"cap", "Capsules"},
                                                                        {"cream", "Cearms"},
                                                                        {"drop", "Drops"},
                                                                        {"ear", "Ear preparations"},
                                                                        {"eye", "Eye preparations"},
                                                                        {"oint", "Ointments"},
                                                                        {"solu", "Solutions"},
                                                                        {"supp", "suppositories"},
                                                                        {"sus", "Suspensions"},
                                                                        {"syr", "Syrup"},
                                                                        {"tab", "Tablets"},
                                                                        {"vial", "Vials"}};
    // 24 items: All Forms, the thirteen long-named forms and ten others shown by their item text.
    ASSERT_EQ(w->ComboForms->items().size(), 24u);
    for (const std::string& form : w->ComboForms->items()) {
        SCOPED_TRACE(form);
        pickForm(form);
        if (form == "All Forms") {
            EXPECT_EQ(label31(), "You Search in all drug list");
            EXPECT_EQ(w->Label31->foreColor(), kGreen);
            continue;
        }
        std::string shown = form;  // the ten forms without a long name stand as they are
        for (const auto& [item, name] : longNames) {
            if (item == form) shown = name;
        }
        EXPECT_EQ(label31(), "You Search only in      " + shown);
        EXPECT_EQ(w->Label31->foreColor(), kRed);
    }
    // "eff" is one of the forms without a long name.
    pickForm("eff");
    EXPECT_EQ(label31(), "You Search only in      eff");
}

// Picking a form with every search box empty reruns nothing: the list is emptied, the status kept
// and the banner updated.
TEST_F(NameSearchTest, FormChoiceWithEveryBoxEmptyEmptiesTheListAndKeepsTheStatus) {
    earlierSearch();
    pickForm("syr");
    EXPECT_TRUE(list1().empty());
    EXPECT_EQ(status(), found("earlier", 1));
    EXPECT_EQ(label31(), "You Search only in      Syrup");
}

// A form choice reruns the trade, the generic and the price search in that order, each writing the
// status, and sets the banner last.
TEST_F(NameSearchTest, FormChoiceReRunsTradeThenGenericThenPrice) {
    w->Text1->userType("am");
    w->Text2->userType("amox");
    w->Text7->userType("5");
    std::vector<std::string> written;
    // Records only text writes to the status line and the banner, so their order can be checked.
    w->setObserver([&](ui::Control* c, ui::Prop p) {
        if (p != ui::Prop::Text) return;
        if (c == w->LLLStatus || c == w->Label31) written.push_back(c->name() + ": " + c->text());
    });
    pickForm("tab");
    w->setObserver(nullptr);
    // Exactly four writes: one status per search, then the banner.
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(
        written[0],
        "LLLStatus: " +
            found("All drugs which its Trade Name contains letters (am)  - Search In  (tab)", 0));
    EXPECT_EQ(written[1],
              "LLLStatus: " + found("All drugs which its Generic Name contains letters (amox)  - "
                                    "Search In  (tab)",
                                    1));
    // The price search is another subsystem's: only that it ran last, within the form.
    EXPECT_EQ(written[2].rfind("LLLStatus: All drugs which its price", 0), 0u) << written[2];
    EXPECT_NE(written[2].find("(tab)"), std::string::npos) << written[2];
    EXPECT_EQ(written[3], "Label31: You Search only in      Tablets");
    // The last search to run, the price search, leaves its status on screen.
    EXPECT_EQ(status(), written[2].substr(std::string("LLLStatus: ").size()));

    // Without a price the generic search is the one shown.
    w->Text7->userReplace("");
    pickForm("All Forms");
    EXPECT_EQ(status(), found("All drugs which its Generic Name contains letters (amox)  - "
                              "Search In  (All Forms)",
                              6));
    EXPECT_EQ(list1Rows(), (Rows{1, 2, 3, 6, 9, kRowCount}));
    EXPECT_EQ(listColor(), kBlue);
}

TEST_F(NameSearchTest, FormChoiceReRunsTheTradeSearchAlone) {
    w->Text1->userType("am");
    pickForm("cap");
    // Only the trade box holds text, so its result in "cap" is the one shown.
    EXPECT_EQ(list1Rows(), (Rows{1, 6, kRowCount}));
    EXPECT_EQ(status(),
              found("All drugs which its Trade Name contains letters (am)  - Search In  (cap)", 3));
}

// --- Partial names --------------------------------------------------------------------

TEST_F(NameSearchTest, GenericPartSearchesFromOneLetter) {
    pickForm("tab");  // not applied here
    // "p" is in Captopril, Omeprazole, Paracetamol and Ibuprofen; rows 5 and 8 show that the "tab"
    // filter is not applied.
    w->Text4->setText("p");
    EXPECT_EQ(list1Rows(), (Rows{4, 5, 8, 10}));
    EXPECT_EQ(status(), found("All drugs which its Generic Name contains letters (p)", 4));
    EXPECT_EQ(listColor(), kBlue);
}

TEST_F(NameSearchTest, CombinedSearchAndItsChainWithTheGenericPart) {
    // Text4 holds the generic part and Text5 the trade part; both must match, so only "Clavomax
    // Syr" is left.
    w->Text4->userType("amox");
    w->Text5->userType("sy");
    EXPECT_EQ(list1Rows(), (Rows{9}));
    EXPECT_EQ(status(), found("All drugs which its Generic Name contains letters    (amox)    and "
                              "Trade name contains     (sy)",
                              1));
    EXPECT_EQ(listColor(), kGreen);

    // A further letter in Text4 empties Text5 and shows the generic part alone.
    w->Text4->userType("i");
    EXPECT_EQ(w->Text5->text(), "");
    EXPECT_EQ(list1Rows(), (Rows{1, 2, 3, 6, 9, kRowCount}));
    EXPECT_EQ(status(), found("All drugs which its Generic Name contains letters (amoxi)", 6));

    // Deleting the whole of Text5 leaves list and status empty, not the generic result.
    w->Text5->userType("c");
    // Typing then deleting one letter empties Text5 completely.
    w->Text5->userBackspace(1);
    EXPECT_TRUE(list1().empty());
    EXPECT_EQ(status(), "");

    // A combined search with no match lists the notice in red, with count 0.
    w->Text5->userType("zz");
    EXPECT_EQ(list1(), kNotice);
    EXPECT_EQ(listColor(), kRed);
    EXPECT_EQ(status(), found("All drugs which its Generic Name contains letters    (amoxi)    and "
                              "Trade name contains     (zz)",
                              0));
}

TEST_F(NameSearchTest, EmptyingTheGenericPartKeepsTheStatus) {
    w->Text4->userType("p");
    const std::string before = status();
    // Emptying the generic part empties the list but writes no status.
    w->Text4->userBackspace(1);
    EXPECT_TRUE(list1().empty());
    EXPECT_EQ(status(), before);
}

TEST_F(NameSearchTest, CombinedSearchWithoutAGenericPartNeedsAGenericName) {
    // Text4 is left empty.
    w->Text5->setText("tab");
    EXPECT_EQ(list1Rows(), (Rows{2, 4, 10}));  // row 7 has no generic name
}

TEST_F(NameSearchTest, FocusIntoTheSecondPartBoxGoesToTheFirstAndResets) {
    pickForm("cap");
    w->Text1->userType("am");
    // Text4 is empty, so a click into Text5 sends the focus to Text4 and resets the form filter,
    // the banner, Text1 and the status.
    w->Text5->userClick();
    EXPECT_EQ(w->focus(), w->Text4);
    EXPECT_EQ(w->ComboForms->text(), "All Forms");
    EXPECT_EQ(label31(), "You Search in all drug list");
    EXPECT_EQ(w->Text1->text(), "");
    EXPECT_EQ(status(), "");

    w->Text4->userType("amox");
    w->Text5->userClick();  // Text4 holds text: nothing happens
    EXPECT_EQ(w->focus(), w->Text5);
    w->Text5->userType("sy");
    // Moving the focus away makes the next click into Text4 a fresh entry.
    w->setFocus(w->ComboForms);
    w->Text4->userClick();  // entering Text4 again starts over
    EXPECT_EQ(w->Text4->text(), "");
    EXPECT_EQ(w->Text5->text(), "");
    EXPECT_EQ(status(), "");
}

// --- Segments -------------------------------------------------------------------------

struct SegmentCase {
    const char* row;                 // "Gen" or "Trade"
    std::vector<std::string> typed;  // into EX1, EX2, EX3 in turn
    Rows rows;
    // The status text before the count.
    std::string description;
};

// Every filled segment must occur in the name, in any order and ignoring case. A first trade
// segment alone has its own wording, with wider spacing and a trailing blank.
TEST_F(NameSearchTest, SegmentSearches) {
    const SegmentCase cases[] = {
        {"Gen", {"clav"}, {2, 9}, "Generic Name contains letters (clav)"},
        {"Gen", {"amox", "clav"}, {2, 9}, "Generic Name contains letters (amox)  , (clav)"},
        {"Gen", {"CLAV", "amox"}, {2, 9}, "Generic Name contains letters (CLAV)  , (amox)"},
        {"Gen",
         {"amox", "clav", "acid"},
         {2, 9},
         "Generic Name contains letters (amox)  , (clav)  , (acid)"},
        {"Gen", {"amox", "x", "y"}, {}, "Generic Name contains letters (amox)  , (x)  , (y)"},
        {"Trade",
         {"tab"},
         {2, 4, 7, 10},
         "All drugs which its Trade Name contains letters      (tab) "},
        {"Trade", {"o", "tab"}, {4, 7}, "Trade Name contains letters (o)  , (tab)"},
        {"Trade", {"o", "tab", "ext"}, {7}, "Trade Name contains letters (o)  , (tab)  , (ext)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + c.typed.back());
        std::vector<ui::TextBox*> boxes;
        for (const char* n : {"EX1", "EX2", "EX3"}) {
            // Box names are built as "Text" + row + "EX1" to "EX3".
            boxes.push_back(static_cast<ui::TextBox*>(w->find(std::string("Text") + c.row + n)));
        }
        boxes[0]->userClick();  // starts over
        // Boxes are filled in order, EX1 first, so each later segment is typed after the earlier
        // ones exist.
        for (std::size_t i = 0; i < c.typed.size(); ++i)
            boxes[i]->userReplace(c.typed[i]);
        EXPECT_EQ(list1Rows(), listed(c.rows));
        EXPECT_EQ(status(), found(c.description, c.rows.size()));
        EXPECT_EQ(listColor(), c.rows.empty() ? kRed : kGreen);
    }
}

TEST_F(NameSearchTest, FirstTradeSegmentHasEightBlanksBeforeTheCount) {
    // The description ends in a blank and the suffix adds seven more.
    w->TextTradeEX1->userType("tab");
    EXPECT_EQ(
        status(),
        "All drugs which its Trade Name contains letters      (tab)        Found item  =   4");
}

TEST_F(NameSearchTest, TypingInAnEarlierSegmentEmptiesTheLaterOnes) {
    w->TextGenEX1->userType("amox");
    w->TextGenEX2->userType("clav");
    w->TextGenEX3->userType("ac");
    // Typing into EX1 empties EX2 and EX3 and searches EX1 alone: "amoxi" finds 6 rows.
    w->TextGenEX1->userType("i");
    EXPECT_EQ(w->TextGenEX2->text(), "");
    EXPECT_EQ(w->TextGenEX3->text(), "");
    EXPECT_EQ(status(), found("Generic Name contains letters (amoxi)", 6));

    w->TextTradeEX1->userType("o");
    w->TextTradeEX2->userType("tab");
    w->TextTradeEX3->userType("e");
    w->TextTradeEX2->userType("x");  // empties EX3 only
    EXPECT_EQ(w->TextTradeEX1->text(), "o");
    EXPECT_EQ(w->TextTradeEX3->text(), "");
    // "tabx" matches no trade name, so the count is 0.
    EXPECT_EQ(status(), found("Trade Name contains letters (o)  , (tabx)", 0));
}

// Emptying a box, or typing into one out of turn: what each box's early stop and empty
// segments make of it.
struct EmptyCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> before;  // box, text (from code)
    const char* box;
    const char* text;
    bool stopsEarly;  // list emptied, status kept; otherwise a scan finding nothing
    std::string description;
};

// stopsEarly cases empty the list and keep the earlier status. The others run a scan that finds
// nothing, and their description shows each empty segment as "()".
TEST_F(NameSearchTest, SegmentEarlyStopsAndEmptySegments) {
    const EmptyCase cases[] = {
        {"generic 2 emptied",
         {{"TextGenEX1", "amox"}, {"TextGenEX2", "c"}},
         "TextGenEX2",
         "",
         true,
         ""},
        {"generic 3 emptied",
         {{"TextGenEX1", "amox"}, {"TextGenEX2", "c"}, {"TextGenEX3", "a"}},
         "TextGenEX3",
         "",
         true,
         ""},
        {"generic 2 without generic 1",
         {},
         "TextGenEX2",
         "amox",
         false,
         "Generic Name contains letters ()  , (amox)"},
        {"trade 1 emptied", {{"TextTradeEX1", "o"}}, "TextTradeEX1", "", true, ""},
        {"trade 2 emptied",
         {{"TextTradeEX1", "o"}, {"TextTradeEX2", "t"}},
         "TextTradeEX2",
         "",
         false,
         "Trade Name contains letters (o)  , ()"},
        {"trade 3 emptied",
         {{"TextTradeEX1", "o"}, {"TextTradeEX2", "tab"}, {"TextTradeEX3", "e"}},
         "TextTradeEX3",
         "",
         false,
         "Trade Name contains letters (o)  , (tab)  , ()"},
        {"trade 2 without trade 1", {}, "TextTradeEX2", "tab", true, ""},
        {"trade 3 without trade 1", {}, "TextTradeEX3", "tab", true, ""},
        {"trade 3 without trade 2",
         {{"TextTradeEX1", "o"}},
         "TextTradeEX3",
         "tab",
         false,
         "Trade Name contains letters (o)  , ()  , (tab)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a cleared form.
        w->QQClearForm();
        for (const auto& [name, text] : c.before) {
            static_cast<ui::TextBox*>(w->find(name))->setText(text);
        }
        // Run after the before-texts, so only the case's own change can touch its status.
        earlierSearch();
        // setText fires the box's handler as typing would.
        static_cast<ui::TextBox*>(w->find(c.box))->setText(c.text);
        if (c.stopsEarly) {
            EXPECT_TRUE(list1().empty());
            EXPECT_EQ(status(), found("earlier", 1));
        } else {
            EXPECT_EQ(list1(), kNotice);
            EXPECT_EQ(status(), found(c.description, 0));
        }
    }
}

TEST_F(NameSearchTest, EmptyMiddleSegmentOfTheGenericRowIsInEveryName) {
    // An empty EX2 between filled EX1 and EX3 excludes no row; the status shows it as "()".
    w->TextGenEX1->setText("amox");
    w->TextGenEX3->setText("acid");  // TextGenEX2 left empty
    EXPECT_EQ(list1Rows(), (Rows{2, 9}));
    EXPECT_EQ(status(), found("Generic Name contains letters (amox)  , ()  , (acid)", 2));
    w->TextGenEX1->setText("");
    w->TextGenEX3->setText("+");  // only the third: any generic name with a "+"
    EXPECT_EQ(list1Rows(), (Rows{2, 9}));
}

// Clicking a later segment box moves the focus to the first empty box of its row, counted from
// EX1; a box whose earlier boxes all hold text keeps the focus.
TEST_F(NameSearchTest, FocusGoesBackToTheFirstEmptySegment) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> filled;
        const char* clicked;
        const char* focus;
    };
    const Case cases[] = {
        {{}, "TextGenEX3", "TextGenEX1"},
        {{}, "TextGenEX2", "TextGenEX1"},
        {{{"TextGenEX1", "a"}}, "TextGenEX3", "TextGenEX2"},
        {{{"TextGenEX1", "a"}, {"TextGenEX2", "b"}}, "TextGenEX3", "TextGenEX3"},
        {{}, "TextTradeEX3", "TextTradeEX1"},
        {{{"TextTradeEX1", "a"}}, "TextTradeEX3", "TextTradeEX2"},
        {{{"TextTradeEX1", "a"}}, "TextTradeEX2", "TextTradeEX2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.clicked) + " -> " + c.focus);
        // Cleared so that boxes filled in one case do not decide the focus in the next.
        w->QQClearForm();
        for (const auto& [name, text] : c.filled) {
            static_cast<ui::TextBox*>(w->find(name))->setText(text);
        }
        pickForm("cap");  // also takes the focus away from the boxes
        w->find(c.clicked)->userClick();
        EXPECT_EQ(w->focus()->name(), c.focus);
        // Reaching a first box resets the form filter.
        bool first = std::string(c.focus).ends_with("EX1");
        // Only a first box resets the form filter, so the others keep "cap".
        EXPECT_EQ(w->ComboForms->text(), first ? "All Forms" : "cap");
    }
}

TEST_F(NameSearchTest, ClickIntoAFirstSegmentAlwaysStartsOver) {
    // The same check runs for the first box of each row.
    for (ui::TextBox* first : {w->TextGenEX1, w->TextTradeEX1}) {
        SCOPED_TRACE(first->name());
        w->TextGenEX1->setText("amox");
        w->TextGenEX2->setText("clav");
        w->TextTradeEX1->setText("tab");
        w->Text1->setText("am");
        // A click into either first box empties every name box shown here and the status, even
        // when the box holds text or already has the focus.
        first->userClick();
        first->userClick();  // already focused: still starts over
        for (ui::TextBox* b : {w->TextGenEX1, w->TextGenEX2, w->TextTradeEX1, w->Text1}) {
            EXPECT_EQ(b->text(), "") << b->name();
        }
        EXPECT_EQ(status(), "");
        first->setText("tab");
        first->userClick();
        EXPECT_EQ(first->text(), "");
    }
}

// --- Three-segment scans yield ----------------------------------------------------------

TEST_F(NameSearchTest, OnlyTheThreeSegmentScansYieldOncePerRow) {
    // Two-segment, trade-name and partial-name searches, all run without yielding.
    w->TextGenEX1->userType("a");
    w->TextGenEX2->userType("c");
    w->TextTradeEX1->userType("o");
    w->TextTradeEX2->userType("t");
    w->Text1->userType("am");
    w->Text4->setText("am");
    EXPECT_EQ(services.yields, 0);
    // A three-segment generic scan yields once for each row of the register.
    w->TextGenEX3->userType("d");
    EXPECT_EQ(services.yields, kRowCount);
    // The trade row's scan adds another kRowCount; "o", "t" and "b" all occur only in rows 4 and
    // 7.
    w->TextTradeEX3->setText("b");
    EXPECT_EQ(services.yields, 2 * kRowCount);
    EXPECT_EQ(list1Rows(), (Rows{4, 7}));
}

// One interruption: the scan started in scanned, and the text typed into interruptBox from inside
// the scan.
struct InterruptCase {
    const char* name;
    const char* scanned;       // the three-segment box whose scan is interrupted
    const char* interruptBox;  // where the user types during the scan
    const char* interruptText;
    Rows rows;  // the newer search's result
    std::string description;
};

// On the hundredth yield the handler types into another box. The interrupted scan must then leave
// no list or status of its own, only the newer search's. For example, "same trade box" turns "e"
// into "ex", which matches only "Dolarin Extra Tab".
TEST_F(NameSearchTest, TypingDuringAThreeSegmentScanLeavesOnlyTheNewerSearch) {
    const InterruptCase cases[] = {
        {"same box",
         "TextGenEX3",
         "TextGenEX3",
         "z",
         {},
         "Generic Name contains letters (amox)  , (clav)  , (az)"},
        {"trade name box",
         "TextGenEX3",
         "Text1",
         "am",
         {1, 3, 6, kRowCount},
         "All drugs which its Trade Name contains letters (am)  - Search In  (All Forms)"},
        {"first box of the row",
         "TextTradeEX3",
         "TextTradeEX1",
         "a",
         {},
         "All drugs which its Trade Name contains letters      (oa) "},
        {"same trade box",
         "TextTradeEX3",
         "TextTradeEX3",
         "x",
         {7},
         "Trade Name contains letters (o)  , (tab)  , (ex)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w->QQClearForm();
        w->TextGenEX1->setText("amox");
        w->TextGenEX2->setText("clav");
        w->TextTradeEX1->setText("o");
        w->TextTradeEX2->setText("tab");
        auto* scanned = static_cast<ui::TextBox*>(w->find(c.scanned));
        auto* other = static_cast<ui::TextBox*>(w->find(c.interruptBox));
        int calls = 0;
        int yieldsAtInterrupt = 0;
        // Reset so the count starts with this case's scan.
        services.yields = 0;
        services.onYield = [&] {
            // Types once only, on the hundredth call, so the newer search runs to the end
            // uninterrupted.
            if (++calls != 100) return;
            yieldsAtInterrupt = services.yields;
            // Runs while the outer scan is still inside its yield.
            other->userType(c.interruptText);
        };
        // Without the interruption "a" would find rows 2 and 9, "e" rows 4 and 7.
        scanned->userType(std::string(c.scanned).starts_with("TextGen") ? "a" : "e");
        // Cleared so that later cases and other tests do not type from the hook.
        services.onYield = nullptr;
        // yields already holds 100 when the hundredth onYield runs, so the count rises before the
        // hook is called.
        EXPECT_EQ(yieldsAtInterrupt, 100);
        EXPECT_EQ(list1Rows(), listed(c.rows));
        EXPECT_EQ(status(), found(c.description, c.rows.size()));
    }
}

}  // namespace
}  // namespace vadem::testing
