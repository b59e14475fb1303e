// Long random sequences of user events on both windows over the sample register,
// deterministic by seed. After every event, what must always hold is checked: the result
// list holds search results (each entry the trade name of its row) or exactly the
// not-found notice, a count in the status line is the count of the list it was written
// for, and the list colour is one the searches use.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/RecordingServices.h"
#include "text/Utf8.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ListBox.h"
#include "ui/controls/TextBox.h"
#include "ui/program/Program.h"

namespace vadem::testing {
namespace {

using ui::Control;
using ui::Rgb;

// Compared as (r, g, b) triples with List1's fore colour after every event; a colour outside this
// set fails the run.
const std::set<std::tuple<int, int, int>> kSearchColours = {
    {0, 128, 0},   {30, 157, 242}, {255, 0, 0},   {232, 125, 247}, {255, 128, 128},
    {128, 128, 0}, {250, 90, 126}, {187, 123, 4}, {255, 128, 0}};

// Drives one program over the sample register with events drawn from a seeded generator, so the
// same seed replays the same picks. step() chooses a window and a control, act() applies one
// random user action to it, and check() asserts the invariants on the main window.
class RandomUse {
public:
    // program_ is built from services_, which is declared above it and so already exists when the
    // program takes it.
    explicit RandomUse(unsigned seed) : rng_(seed), program_(services_) {}

    bool start() { return program_.start(VADEM_BIN_DIR "/../data").ok(); }

    void step() {
        auto& main = program_.mainWindow();
        // Set on every step: records the List1 count at the moment the status text is written. The
        // count is checked against the list as it stood when the status was written, not after
        // later handlers changed it.
        main.setObserver([this, &main](Control* c, ui::Prop p) {
            if (c == main.LLLStatus && p == ui::Prop::Text) {
                statusWritten_ = true;
                countAtStatus_ = main.List1->count();
            }
        });
        // Cleared before the event, so only a status write made by this event is checked.
        statusWritten_ = false;
        ui::Window* target = &main;
        // When the campaign window is open, it is the target about one time in three.
        if (auto* campaign = program_.campaignWindow(); campaign && pick(3) == 0) target = campaign;
        const auto& controls = target->controls();
        Control* c = controls[static_cast<std::size_t>(pick(static_cast<int>(controls.size())))];
        act(*target, *c);
        check();
    }

    std::string lastEvent;

private:
    // Uniform in [0, n-1]; n must be at least 1, so a window with no controls would break step().
    // For example, pick(1) is always 0.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    std::string randomText() {
        static const std::vector<std::string> pieces = {
            "a", "m", "o", "x",    "T",        "A",  "B",  "cap", "tab", "in",
            "1", "2", "5", "7",    ".",        "0",  " ",  ",",   "-",   "+",
            "ب", "ا", "ل", "دواء", "Hospital", "zz", "\t", "%",   "_",   "'"};
        std::string s;
        // One to four pieces. The pieces include multi-byte Arabic characters, a tab, quotes and
        // percent signs, so edits meet characters of more than one byte.
        int n = 1 + pick(4);
        for (int i = 0; i < n; ++i)
            s += pieces[static_cast<std::size_t>(pick(static_cast<int>(pieces.size())))];
        return s;
    }

    std::string longPaste() {
        std::string s;
        // At least n bytes, with n from 1 to 10000; the last piece can carry the length a few
        // bytes past n.
        int n = pick(10000) + 1;
        while (static_cast<int>(s.size()) < n)
            s += randomText();
        return s;
    }

    void act(ui::Window& w, Control& c) {
        // Names the window, the control and the action, so a failure can be traced to the event
        // that caused it.
        lastEvent = w.name() + "." + c.fullName();
        // Text boxes and editable combo boxes alike, as the view edits them.
        auto* box = dynamic_cast<ui::TextEditing*>(&c);
        auto* combo = dynamic_cast<ui::ComboBox*>(&c);
        auto* list = dynamic_cast<ui::ListBox*>(&c);
        // Of the 13 outcomes, three type text, one backspaces, one pastes rarely, one edits at a
        // caret, two pick or select, two click, one moves focus, one does mouse or Esc, and case
        // 11 (the only value left for default) toggles the campaign window. Actions that do not
        // fit the control fall through and do nothing.
        switch (pick(13)) {
            case 0:
            case 1:
            case 2:
                if (box) {
                    std::string t = randomText();
                    lastEvent += " type " + t;
                    box->userType(t);
                }
                break;
            case 3:
                if (box) box->userBackspace(1 + pick(3));
                break;
            case 4:
                // Only one time in eight, and then half a long paste and half an empty replacement
                // that clears the box.
                if (box && pick(8) == 0) {
                    lastEvent += " long paste";
                    box->userReplace(pick(2) ? longPaste() : "");
                }
                break;
            case 12:
                if (box) {
                    // Somewhere inside the text: a caret or a selection, then an edit there.
                    const int n = static_cast<int>(utf8::length(c.text()));
                    // Positions count characters, not bytes, and run from 0 to n. Half the time
                    // the anchor equals the caret, which gives no selection.
                    const int caret = pick(n + 1), anchor = pick(2) ? caret : pick(n + 1);
                    lastEvent += " at " + std::to_string(anchor) + ".." + std::to_string(caret);
                    box->userSetCaret(caret, anchor);
                    switch (pick(4)) {
                        case 0:
                            box->userDelete(1 + pick(2));
                            break;
                        case 1:
                            box->userPaste(randomText());
                            break;
                        case 2:
                            box->userUndo();
                            break;
                        default:
                            box->userType(randomText());
                            break;
                    }
                }
                break;
            case 5:
            case 6:
                if (combo && combo->count() > 0) {
                    int i = pick(combo->count());
                    lastEvent += " pick " + std::to_string(i);
                    combo->userPick(i);
                } else if (list && list->count() > 0) {
                    // Only the first 50 entries can be chosen, however long the list is.
                    int i = pick(std::min(list->count(), 50));
                    lastEvent += " select " + std::to_string(i);
                    list->userSelect(i);
                }
                break;
            case 7:
            case 8:
                lastEvent += " click";
                c.userClick();
                break;
            case 9:
                lastEvent += " focus";
                w.setFocus(&c);
                break;
            case 10:
                switch (pick(5)) {
                    case 0:
                        c.userMouseMove();
                        break;
                    case 1:
                        c.userMouseDown();
                        break;
                    case 2:
                        c.userMouseUp();
                        break;
                    case 3:
                        w.userMouseMove();
                        break;
                    default:
                        w.userKeyEsc();
                        break;
                }
                break;
            default:
                // Reached only by case 11, and it acts only one time in four, so the campaign
                // window opens or closes in about 1 of 52 events.
                if (pick(4) == 0) {
                    lastEvent += " campaign open/close";
                    if (program_.campaignWindow()) {
                        program_.closeCampaign();
                    } else {
                        program_.mainWindow().Command5->userClick();
                    }
                }
                break;
        }
    }

    void check() {
        auto& main = program_.mainWindow();
        const ui::ListBox& list = *main.List1;
        // The notice is exactly two entries, both with row 0, holding the English and then the
        // Arabic text. Any other content is taken as search results.
        bool isNotice = list.count() == 2 && list.row(0) == 0 && list.row(1) == 0 &&
                        list.text(0) == ui::FormVadem717::kNoticeEnglish &&
                        list.text(1) == ui::FormVadem717::kNoticeArabic;
        if (!isNotice) {
            // Each result maps to a register row from 1 to kRowCount, and its text must equal that
            // row's trade name.
            for (int i = 0; i < list.count(); ++i) {
                const int row = list.row(i);
                ASSERT_GE(row, 1) << lastEvent;
                ASSERT_LE(row, kRowCount) << lastEvent;
                ASSERT_EQ(list.text(i), program_.table().cell(Column::TX, row)) << lastEvent;
            }
        }
        Rgb colour = main.List1->foreColor();
        ASSERT_TRUE(kSearchColours.count({colour.r, colour.g, colour.b})) << lastEvent;
        const std::string& status = main.LLLStatus->caption();
        const std::string found(ui::FormVadem717::kFoundItem);
        std::size_t at = status.rfind(found);
        // The text after the last found-item marker must equal the count recorded when the status
        // was written. If the list held 3 entries at that write, it must read "3" even if the list
        // changed afterwards.
        if (statusWritten_ && at != std::string::npos) {
            std::string count = status.substr(at + found.size());
            ASSERT_EQ(count, std::to_string(countAtStatus_)) << lastEvent << "\n" << status;
        }
        // Whatever handlers did to a text, its caret and selection lie within it.
        for (Control* c : main.controls()) {
            if (auto* box = dynamic_cast<ui::TextEditing*>(c)) {
                const int n = static_cast<int>(utf8::length(c->text()));
                ASSERT_TRUE(box->caret() >= 0 && box->caret() <= n && box->anchor() >= 0 &&
                            box->anchor() <= n)
                    << lastEvent << " " << c->fullName();
            }
        }
        // While the campaign window is open, the recorded keyboard layout must equal this string.
        if (auto* campaign = program_.campaignWindow()) {
            ASSERT_EQ(services_.layout, "00000401");
            (void)campaign;
        }
    }

    std::mt19937 rng_;
    platform::RecordingServices services_;
    ui::Program program_;
    bool statusWritten_ = false;
    int countAtStatus_ = 0;
};

TEST(RandomUseTest, BothWindowsStaySoundUnderRandomInput) {
    const char* env = std::getenv("VADEM_RANDOM_EVENTS");
    // VADEM_RANDOM_EVENTS sets the total, which is split evenly over the four seeds; a value atol
    // cannot read gives 0 and so no events.
    const long events = env ? std::atol(env) : 100000;
    const unsigned seeds[] = {1, 2, 3, 4};
    for (unsigned seed : seeds) {
        RandomUse run(seed);
        ASSERT_TRUE(run.start()) << "the sample register is missing: build the sample_data target";
        for (long i = 0; i < events / 4; ++i) {
            run.step();
            // A failed ASSERT inside step() returns only from check(), so the test checks after
            // each step and stops with the seed, the event index and the last event so the run can
            // be replayed.
            if (::testing::Test::HasFatalFailure()) {
                FAIL() << "seed " << seed << ", event " << i << ": " << run.lastEvent;
            }
        }
    }
}

}  // namespace
}  // namespace vadem::testing
