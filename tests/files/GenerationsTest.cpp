// The register and the generation kept beside it move as one step: a kill at any moment of
// an update leaves both as they were or both as the update makes them, and the next begin
// knows which.
#include "files/Generations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "base/Paths.h"
#include "support/ChildProcess.h"
#include "support/Scratch.h"

namespace vadem::files {
namespace {

namespace fs = std::filesystem;

class GenerationsTest : public testing::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        if (HasFatalFailure()) return;
        root = scratch / pathFromUtf8("سجل");
        fs::create_directory(root);
        dir = root / "data";
    }

    void fill(const fs::path& d, const std::string& tag) {
        fs::create_directories(d);
        for (const auto& n : names)
            std::ofstream(d / n, std::ios::binary) << n << "-" << tag;
    }
    // The tag both files of `d` carry, "mixed" when they differ, "-" when there is no `d`.
    std::string tagOf(const fs::path& d) {
        if (!fs::exists(d)) return "-";
        std::set<std::string> tags;
        for (const auto& n : names) {
            std::ifstream in(d / n, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
            tags.insert(text.size() > 2 ? text.substr(2) : "!" + text);
        }
        return tags.size() == 1 ? *tags.begin() : "mixed";
    }
    std::string state() { return tagOf(dir) + "/" + tagOf(previousOf(dir)); }
    std::vector<std::string> beside() {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(root))
            out.push_back(pathToUtf8(e.path().filename()));
        std::sort(out.begin(), out.end());
        return out;
    }
    static Generations::Content tagged(const std::string& tag) {
        return [tag](const std::string& name) { return name + "-" + tag; };
    }

    fs::path root, dir;
    const std::vector<std::string> names = {"a", "b"};
};

// The update (S in use, A kept, B written: B in use, S kept) and the undo (both swapped)
// killed before each of their steps in turn: what the next begin leaves is always the
// state before or the state after, never one folder of each, and nothing lies beside.
TEST_F(GenerationsTest, AKillAtAnyStepLeavesBothBeforeOrBothAfter) {
    struct Case {
        const char* what;
        const char* next;
        const char* keep;
        const char* after;
    };
    for (const Case& c : {Case{"update", "B", "S", "B/S"}, Case{"undo", "A", "S", "A/S"}}) {
        for (int killAt = 1;; ++killAt) {
            SCOPED_TRACE(std::string(c.what) + ", killed at step " + std::to_string(killAt));
            fs::remove_all(root);
            fill(dir, "S");
            fill(previousOf(dir), "A");
            int steps = 0;
            testing::ChildRun run = testing::runInChild(scratch, [&] {
                auto gens = Generations::begin(dir, names, {[&](std::string_view) {
                                                   if (++steps == killAt) testing::exitChild(9);
                                                   return 0;
                                               }});
                if (!gens) return testing::ChildResult{1, "", gens.error().message};
                auto done = gens->replace(tagged(c.next), tagged(c.keep));
                return testing::ChildResult{done ? 0 : 1, "", done ? "" : done.error().message};
            });
            ASSERT_TRUE(run.exited);
            ASSERT_NE(run.status, 1) << run.err;
            {
                auto recovered = Generations::begin(dir, names);
                ASSERT_TRUE(recovered.ok()) << recovered.error().message;
            }
            const std::string now = state();
            EXPECT_TRUE(now == "S/A" || now == c.after) << now;
            EXPECT_EQ(beside(), (std::vector<std::string>{"data", "data.previous"}));
            if (run.status == 0) {
                EXPECT_EQ(now, c.after);
                EXPECT_GT(killAt, 8);  // every step was reached before one ran to the end
                break;
            }
        }
    }
}

// Whatever either folder would refuse is refused before anything is written: a failed
// update never replaces the generation kept (a mount point, a file of the user's).
TEST_F(GenerationsTest, ARefusalOfEitherFolderChangesNeither) {
    fill(dir, "S");
    fill(previousOf(dir), "A");
    std::ofstream(previousOf(dir) / "desktop.ini") << "[.ShellClassInfo]";
    {
        auto gens = Generations::begin(dir, names);
        ASSERT_TRUE(gens.ok());
        auto done = gens->replace(tagged("B"), tagged("S"));
        ASSERT_FALSE(done.ok());
        EXPECT_NE(done.error().message.find("desktop.ini"), std::string::npos);
    }
    EXPECT_EQ(state(), "S/A");
    fs::remove(previousOf(dir) / "desktop.ini");

    // A check that fails once both are written (the register replaced meanwhile) abandons
    // both new folders.
    {
        auto gens = Generations::begin(dir, names);
        ASSERT_TRUE(gens.ok());
        auto done =
            gens->replace(tagged("B"), tagged("S"), [] { return Result<void>(fail("no")); });
        ASSERT_FALSE(done.ok());
    }
    EXPECT_EQ(state(), "S/A");
    EXPECT_EQ(beside(), (std::vector<std::string>{"data", "data.previous"}));

    // A rename that fails after the journal (not a kill) is put back at once.
    {
        auto gens = Generations::begin(dir, names, {[](std::string_view step) {
                                           return step == "move data.previous in" ? EACCES : 0;
                                       }});
        ASSERT_TRUE(gens.ok());
        auto done = gens->replace(tagged("B"), tagged("S"));
        ASSERT_FALSE(done.ok());
    }
    EXPECT_EQ(state(), "S/A");
    EXPECT_EQ(beside(), (std::vector<std::string>{"data", "data.previous"}));
}

// A first register: nothing to keep, and a kept generation that is there stays untouched.
// A journal that is not the tool's own (planted to move other folders) moves nothing.
TEST_F(GenerationsTest, AFirstRegisterKeepsNothingAndAForeignJournalMovesNothing) {
    {
        auto gens = Generations::begin(dir, names);
        ASSERT_TRUE(gens.ok());
        ASSERT_TRUE(gens->replace(tagged("B"), std::nullopt).ok());
    }
    EXPECT_EQ(state(), "B/-");

    fill(root / "elsewhere", "E");
    std::ofstream(journalOf(dir)) << "vadem generations 1\ndata\telsewhere\n";
    {
        auto gens = Generations::begin(dir, names);
        ASSERT_TRUE(gens.ok());
    }
    EXPECT_EQ(state(), "B/-");
    EXPECT_EQ(tagOf(root / "elsewhere"), "E");
}

}  // namespace
}  // namespace vadem::files
