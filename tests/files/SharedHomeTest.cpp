// A shared home: a folder its group may write and that passes its group on (setgid), as the
// package makes /var/lib/vadem for the group vadem. What one member makes in it (the
// register, the generation an update keeps, the mappings' folder and files) must stay the
// other members' to replace, whatever the first member's umask, and a change of owner
// between members is no news there. Linux only: Windows homes take their parent's rights.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "files/Files.h"
#include "files/SideFiles.h"
#include "support/ChildProcess.h"
#include "support/Scratch.h"

namespace vadem::files {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32

const std::vector<std::string> kNames = {"a", "b"};

unsigned modeOf(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

// Replaces the register in `dir` by one tagged `tag`; its warnings, or why it failed.
std::string replaceInto(const fs::path& dir, const std::string& tag) {
    auto r = Replacement::begin(dir, kNames);
    if (!r) return "failed: " + r.error().message;
    auto w = r->replace([&](const std::string& n) { return n + "-" + tag; });
    if (!w) return "failed: " + w.error().message;
    std::string out;
    for (const auto& warning : w->warnings)
        out += warning + "\n";
    return out;
}

// What an update from the program writes beside the register, under a umask of 022: the
// register, the generation it keeps, a kept mapping.
std::string updateIn(const fs::path& home, const std::string& tag) {
    ::umask(022);
    std::string said = replaceInto(home / "data", tag) + replaceInto(home / "data.previous", tag);
    if (auto made = makeFolder(home / "data.mappings"); !made) said += made.error().message;
    if (auto kept = writeWhole(home / "data.mappings" / "0123456789abcdef.txt", "TX = A\n"); !kept)
        said += kept.error().message;
    return said;
}

class SharedHome : public testing::ScratchTest {};

// The modes of what an update makes, by the mode of the folder it makes them in: group
// write is given only where the folder is shared (group-writable and setgid).
TEST_F(SharedHome, WhatIsMadeInASharedHomeIsTheGroupsWhateverTheUmask) {
    struct Case {
        unsigned home, folder, file;
    };
    for (const Case c : {Case{02775, 02775, 0664}, Case{0775, 0755, 0644}, Case{02755, 02755, 0644},
                         Case{0755, 0755, 0644}}) {
        SCOPED_TRACE(std::to_string(c.home));
        const fs::path home = scratch / ("home-" + std::to_string(c.home));
        fs::create_directory(home);
        ASSERT_EQ(::chmod(home.c_str(), c.home), 0);
        // Twice: the second update replaces what the first made, and keeps it the group's.
        for (const char* tag : {"A", "B"}) {
            testing::ChildRun run = testing::runInChild(scratch, [&] {
                return testing::ChildResult{0, updateIn(home, tag), ""};
            });
            ASSERT_EQ(run.status, 0);
            EXPECT_EQ(run.out, "");
        }
        for (const char* folder : {"data", "data.previous", "data.mappings"}) {
            EXPECT_EQ(modeOf(home / folder), c.folder) << folder;
        }
        EXPECT_EQ(modeOf(home / "data" / "a"), c.file);
        EXPECT_EQ(modeOf(home / "data.previous" / "b"), c.file);
        EXPECT_EQ(modeOf(home / "data.mappings" / "0123456789abcdef.txt"), c.file);
    }
}

// Two members of the home's group update in turn, each with a umask of 022: neither is
// refused what the other made, neither is warned that files changed owner, and neither
// leaves an old copy behind. Needs root to act as the two members.
TEST_F(SharedHome, TwoMembersUpdateInTurnWithoutWarningsOrLeftovers) {
    if (::geteuid() != 0) GTEST_SKIP() << "acting as two users needs root";
    constexpr gid_t kGroup = 47011;
    const fs::path home = scratch / "vadem";
    fs::create_directory(home);
    ASSERT_EQ(::chown(home.c_str(), 0, kGroup), 0);
    ASSERT_EQ(::chmod(home.c_str(), 02775), 0);
    ASSERT_EQ(::chmod(scratch.c_str(), 0777), 0);  // where the members leave their reports
    auto asMember = [&](uid_t user, const std::string& tag) {
        return testing::runInChild(scratch, [&] {
            const gid_t groups[] = {kGroup};
            if (::setgroups(1, groups) != 0 || ::setresgid(user, user, user) != 0 ||
                ::setresuid(user, user, user) != 0) {
                return testing::ChildResult{77, "", "cannot become the member"};
            }
            return testing::ChildResult{0, updateIn(home, tag), ""};
        });
    };
    for (const auto& [user, tag] : std::vector<std::pair<uid_t, std::string>>{
             {47001, "A"}, {47002, "B"}, {47001, "C"}, {47002, "D"}}) {
        SCOPED_TRACE(tag);
        testing::ChildRun run = asMember(user, tag);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
    }
    std::vector<std::string> beside;
    for (const auto& e : fs::directory_iterator(home))
        beside.push_back(e.path().filename().string());
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"data", "data.mappings", "data.previous"}));
    struct stat st {};
    ASSERT_EQ(::stat((home / "data.previous").c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, kGroup);
    EXPECT_EQ(st.st_uid, 47002u);
}

#endif

}  // namespace
}  // namespace vadem::files
