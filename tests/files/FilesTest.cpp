// The file layer's contract, which any implementation of it (POSIX today, Windows later)
// keeps: reads capped and never blocking, a folder read as one whole, a folder replaced
// under a lock and recovered after an interruption.
#include "files/Files.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/Paths.h"
#include "support/ChildProcess.h"
#include "support/Scratch.h"

namespace vadem::files {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class Files : public testing::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        if (HasFatalFailure()) return;
        // Under a folder with an Arabic name: paths are Unicode on every platform.
        root = scratch / pathFromUtf8("ملفات");
        fs::create_directory(root);
    }

    // The folder's files, each read as readFolder hands it over: bytes or "!reason".
    std::vector<std::string> readAll(const fs::path& dir, std::size_t cap = 100,
                                     const StepHook& hook = {}) {
        std::vector<std::string> out(names.size());
        auto r = readFolder(
            dir, names, cap,
            [&](std::size_t i, const Result<FileView>& f) {
                out[i] = f ? std::string(f->bytes) : "!" + f.error().message;
            },
            hook);
        if (!r) return {"!folder " + r.error().message};
        return out;
    }

    // A folder holding the two files, each "NAME-tag".
    void registerIn(const fs::path& dir, const std::string& tag) {
        fs::create_directories(dir);
        for (const auto& n : names)
            write(dir / n, n + "-" + tag);
    }
    std::string tagOf(const fs::path& dir) {
        const std::string a = read(dir / "a");
        return a.size() > 2 ? a.substr(2) : "!" + a;
    }
    std::vector<std::string> beside() {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(root))
            out.push_back(pathToUtf8(e.path().filename()));
        std::sort(out.begin(), out.end());
        return out;
    }
    // Replaces the register in `dir` by one tagged `tag`, dying between the two renames:
    // `dir` missing, the old register moved aside, the new folder written beside it.
    void dieBetweenTheRenames(const fs::path& dir, const std::string& tag) {
        testing::ChildRun run = testing::runInChild(scratch, [&] {
            auto r = Replacement::begin(dir, names, {[](std::string_view step) {
                                            if (step == "move new in") testing::exitChild(9);
                                            return step == "put in place" ? EINVAL : 0;
                                        }});
            if (!r) return testing::ChildResult{1, "", r.error().message};
            (void)r->replace([&](const std::string& n) { return n + "-" + tag; });
            return testing::ChildResult{2, "", ""};
        });
        ASSERT_EQ(run.status, 9) << run.err;
        ASSERT_FALSE(fs::exists(dir));
    }

    fs::path root;
    const std::vector<std::string> names = {"a", "b"};
};

TEST_F(Files, AFileIsReadWholeUpToItsCapAndNothingButAFileIsRead) {
    write(root / "small", "hello");
    write(root / "large", std::string(1000, 'x'));
#ifndef _WIN32
    ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0600), 0);
    const std::string fifo = (root / "fifo").string();
#else
    // A pipe: the one thing on Windows that could make a read wait.
    const std::string fifo = "\\\\.\\pipe\\vadem-files-test";
    HANDLE pipe = ::CreateNamedPipeW(L"\\\\.\\pipe\\vadem-files-test", PIPE_ACCESS_DUPLEX,
                                     PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0, 0, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
#endif
    fs::create_directory(root / "folder");
    struct Case {
        std::string name;
        std::string bytes;   // read
        std::uint64_t size;  // reported
        std::string error;   // or this
    };
    const Case cases[] = {
        {"small", "hello", 5, ""},
        {"large", "", 1000, ""},  // over the cap: only its size
        {"none", "", 0, "missing"},
        {fifo, "", 0, "not a regular file"},
        {"folder", "", 0, "not a regular file"},
    };
    testing::ChildRun run = testing::runInChild(
        root,
        [&] {
            std::string said;
            for (const auto& c : cases) {
                const bool own = c.name.front() == '\\';  // the pipe, by its own name
                auto r = readFile(own ? pathFromUtf8(c.name) : root / pathFromUtf8(c.name), 100);
                said += c.name + "=" +
                        (r ? r->bytes + "/" + std::to_string(r->size) : "!" + r.error().message) +
                        "\n";
            }
            return testing::ChildResult{0, said, ""};
        },
        5);
    ASSERT_TRUE(run.finished) << "a read waits on a FIFO";
    std::string expected;
    for (const auto& c : cases) {
        expected += c.name + "=" +
                    (c.error.empty() ? c.bytes + "/" + std::to_string(c.size) : "!" + c.error) +
                    "\n";
    }
    EXPECT_EQ(run.out, expected);
#ifdef _WIN32
    ::CloseHandle(pipe);
#endif
}

TEST_F(Files, AFolderIsReadAsOneWholeCappedAndWithoutFollowingLinks) {
    const fs::path dir = root / "d";
    fs::create_directory(dir);
    write(dir / "a", std::string(300, 'a'));
    write(root / "outside", "out");
#ifndef _WIN32
    fs::create_symlink(root / "outside", dir / "b");
    const std::string b = "!a symbolic link, not a regular file";
#else
    fs::create_directory(dir / "b");  // a link needs an administrator, and Wine cannot
    const std::string b = "!not a regular file";
#endif
    EXPECT_EQ(readAll(dir), (std::vector<std::string>{std::string(100, 'a'), b}));
    EXPECT_EQ(readAll(root / "none"), std::vector<std::string>{"!folder missing"});
    // One buffer serves every file: a short file after a long one is only its own bytes.
    const fs::path both = root / "both";
    fs::create_directory(both);
    write(both / "a", std::string(300, 'x'));
    write(both / "b", "bb");
    EXPECT_EQ(readAll(both), (std::vector<std::string>{std::string(100, 'x'), "bb"}));
    // And a file longer than the buffer so far is read whole into a larger one.
    std::string large(3 << 20, 'y');
    large.back() = 'z';
    write(both / "b", large);
    EXPECT_EQ(readAll(both, large.size()),
              (std::vector<std::string>{std::string(300, 'x'), large}));

    fs::remove(dir / "b");
    write(dir / "b", "old b");
    const fs::path fresh = root / "fresh";
    fs::create_directory(fresh);
    write(fresh / "a", "new a");
    write(fresh / "b", "new b");
#ifndef _WIN32
    // Replaced between the opening of its two files, and the old one's files removed (as an
    // import does): the reader starts again and gets the new folder whole.
    bool swapped = false;
    auto got = readAll(dir, 100, [&](std::string_view step) {
        if (step != "open b" || swapped) return;
        swapped = true;
        fs::rename(dir, root / "old");
        fs::rename(fresh, dir);
        fs::remove_all(root / "old");
    });
    EXPECT_TRUE(swapped);
    EXPECT_EQ(got, (std::vector<std::string>{"new a", "new b"}));
#else
    // While the reader holds the folder, it cannot be renamed, nor a file it has opened
    // removed: a replacement waits, and the reader gets the old folder whole.
    int refused = 0;
    auto got = readAll(dir, 100, [&](std::string_view step) {
        if (step != "open b" && step != "read b") return;
        std::error_code ec;
        fs::rename(dir, root / "old", ec);
        refused += ec ? 1 : 0;
        if (step == "open b") refused += fs::remove(dir / "a", ec) ? 0 : 1;
    });
    EXPECT_EQ(refused, 3);
    EXPECT_EQ(got, (std::vector<std::string>{std::string(100, 'a'), "old b"}));
    fs::rename(dir, root / "old");  // and once it is done, it can
#endif
}

TEST_F(Files, AReplacementIsLockedRecoversAndTouchesNothingElse) {
    const fs::path dir = root / "d";
    auto contents = [](const std::string& tag) {
        return [tag](const std::string& name) { return name + "-" + tag; };
    };
    {
        auto first = Replacement::begin(dir, names);
        ASSERT_TRUE(first.ok()) << first.error().message;
        // A second one while the first holds the lock is refused at once.
        auto second = Replacement::begin(dir, names);
        ASSERT_FALSE(second.ok());
        EXPECT_NE(second.error().message.find("another import into"), std::string::npos);
        ASSERT_TRUE(first->replace(contents("1")).ok());
    }
    EXPECT_EQ(read(dir / "a"), "a-1");

    // Only the named regular files may be in the folder.
    write(dir / "c", "mine");
    {
        auto r = Replacement::begin(dir, names);
        ASSERT_TRUE(r.ok());
        auto w = r->replace(contents("2"));
        ASSERT_FALSE(w.ok());
        EXPECT_NE(w.error().message.find("holds c (a file)"), std::string::npos);
    }
    EXPECT_EQ(read(dir / "a"), "a-1");
    fs::remove(dir / "c");

    // The state of a kill between the two renames: the folder missing, the old one aside, a
    // leftover being written. survivingFolder names it; the next begin() puts it back.
    fs::rename(dir, root / ".d.import-1-1.old");
    fs::create_directory(root / ".d.import-2-2");
    write(root / ".d.import-2-2" / "a", "partial");
    EXPECT_EQ(survivingFolder(dir), root / ".d.import-1-1.old");
    {
        auto r = Replacement::begin(dir, names);
        ASSERT_TRUE(r.ok());
        ASSERT_EQ(r->recovery().notes.size(), 2u);
        EXPECT_NE(r->recovery().notes[0].find("put back"), std::string::npos);
        EXPECT_NE(r->recovery().notes[1].find("removed 1 folder"), std::string::npos);
    }
    EXPECT_EQ(read(dir / "a"), "a-1");
    EXPECT_EQ(survivingFolder(dir), std::nullopt);
    std::vector<std::string> beside;
    for (const auto& e : fs::directory_iterator(root))
        beside.push_back(e.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{"d"});
}

// What stands in place of a register that an interrupted replacement moved aside (a user's
// mkdir against "folder missing", a reinstall, a copy) never costs the register: it is put
// back and what stood there kept beside it. Only a leftover beside a whole register that the
// tool itself put in place is stale, and removed.
TEST_F(Files, ARegisterMovedAsideIsNeverRemovedForWhatStandsInItsPlace) {
    const fs::path dir = root / "d";
    struct Case {
        const char* what;
        bool importsNewFolder;  // the interrupted import's new folder still lies beside
        std::function<void(const fs::path& dir)> standIn;
        std::string after;                     // the tag `dir` holds afterwards
        std::vector<std::string> besideAfter;  // and what lies beside it
    };
    const Case cases[] = {
        {"an empty folder", true, [](const fs::path& d) { fs::create_directory(d); }, "old", {"d"}},
        {"a half-filled folder",
         false,
         [](const fs::path& d) {
             fs::create_directory(d);
             write(d / "a", "a-half");
         },
         "old",
         {"d", "d.set-aside-1"}},
        {"a whole register put there since",
         true,
         [this](const fs::path& d) { registerIn(d, "since"); },
         "old",
         {"d", "d.set-aside-1"}},
        {"a file", false, [](const fs::path& d) { write(d, "x"); }, "old", {"d", "d.set-aside-1"}},
        // The tool's own new register in place: its import died removing the old one.
        {"the new register, no new folder beside",
         false,
         [this](const fs::path& d) { registerIn(d, "new"); },
         "new",
         {"d"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root);
        fs::create_directory(root);
        registerIn(dir, "old");
        dieBetweenTheRenames(dir, "new");
        if (!c.importsNewFolder) {
            for (const auto& name : beside()) {
                if (name.find(".old") == std::string::npos) fs::remove_all(root / name);
            }
        }
        c.standIn(dir);
        {
            auto r = Replacement::begin(dir, names);
            ASSERT_TRUE(r.ok()) << r.error().message;
            EXPECT_TRUE(r->recovery().warnings.empty()) << r->recovery().warnings[0];
            if (c.after == "old") {
                ASSERT_FALSE(r->recovery().notes.empty());
                EXPECT_NE(r->recovery().notes[0].find("put back the register from"),
                          std::string::npos)
                    << r->recovery().notes[0];
            }
        }
        EXPECT_EQ(tagOf(dir), c.after);
        EXPECT_EQ(beside(), c.besideAfter);
        if (c.besideAfter.size() > 1) {
            EXPECT_TRUE(fs::exists(root / "d.set-aside-1")) << "what stood there is kept";
        }
    }
    // A leftover holding a whole register stays while the folder holds none (here the one
    // put back is damaged), and says why.
    fs::remove_all(root);
    fs::create_directory(root);
    registerIn(root / ".d.import-1-1.old", "first");
    registerIn(root / ".d.import-1-2.old", "second");
    fs::remove(root / ".d.import-1-2.old" / "b");
    {
        auto r = Replacement::begin(dir, names);
        ASSERT_TRUE(r.ok());
        ASSERT_EQ(r->recovery().warnings.size(), 1u);
        EXPECT_NE(r->recovery().warnings[0].find("holds a whole register"), std::string::npos)
            << r->recovery().warnings[0];
    }
    EXPECT_EQ(beside(), (std::vector<std::string>{".d.import-1-1.old", "d"}));
}

// Which of several registers moved aside was in place last is told by what the tool writes
// (the order of the numbers in their names, a new folder left beside), never by file times,
// which a removed desktop.ini, a chmod, a clock or a FAT stick make say anything.
TEST_F(Files, TheRegisterPutBackIsTheOneInPlaceLastWhateverTheFileTimes) {
    const fs::path dir = root / "d";
    for (bool newFolderLeft : {true, false}) {
        SCOPED_TRACE(newFolderLeft ? "its new folder beside" : "no new folder beside");
        fs::remove_all(root);
        fs::create_directory(root);
        // An older leftover, kept because of a file the tool did not write.
        const fs::path older = root / ".d.import-100-1.old";
        registerIn(older, "A");
        write(older / "desktop.ini", "[.ShellClassInfo]");
        registerIn(dir, "B");
        dieBetweenTheRenames(dir, "C");
        if (!newFolderLeft) {
            for (const auto& name : beside()) {
                if (name.find(".old") == std::string::npos) fs::remove_all(root / name);
            }
        }
        // As the warning said: its change time is now the latest of all.
        fs::remove(older / "desktop.ini");
        EXPECT_NE(survivingFolder(dir), older);
        {
            auto r = Replacement::begin(dir, names);
            ASSERT_TRUE(r.ok());
        }
        EXPECT_EQ(tagOf(dir), "B");
        EXPECT_EQ(beside(), std::vector<std::string>{"d"});
    }
}

// A read-only register folder is replaced, keeps its mode, and its old copy is removed.
TEST_F(Files, AReadOnlyFolderLeavesNoOldCopyBehind) {
    const fs::path dir = root / "d";
    registerIn(dir, "A");
    testing::ChildRun run = testing::runInChild(scratch, [&] {
#ifdef _WIN32
        ::SetFileAttributesW(dir.c_str(), FILE_ATTRIBUTE_READONLY);
#else
        ::chmod(dir.c_str(), 0555);
        // Root may remove files from any folder: the fault shows only to a user.
        if (::geteuid() == 0) {
            for (const auto& e : fs::recursive_directory_iterator(scratch))
                (void)::lchown(e.path().c_str(), 65534, 65534);
            (void)::lchown(scratch.c_str(), 65534, 65534);
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
                return testing::ChildResult{77, "", "cannot become nobody"};
            }
        }
#endif
        auto r = Replacement::begin(dir, names);
        if (!r) return testing::ChildResult{1, "", r.error().message};
        auto w = r->replace([](const std::string& n) { return n + "-B"; });
        if (!w) return testing::ChildResult{1, "", w.error().message};
        std::string warnings;
        for (const auto& warning : w->warnings)
            warnings += warning + "\n";
        return testing::ChildResult{0, "", warnings};
    });
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(tagOf(dir), "B");
    EXPECT_EQ(beside(), std::vector<std::string>{"d"});
#ifdef _WIN32
    ::SetFileAttributesW(dir.c_str(), FILE_ATTRIBUTE_NORMAL);
#else
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0555u);
#endif
}

#ifdef _WIN32
// Windows reserves device names in every folder; the folder is refused by what it is, not
// as a folder "\\." that does not exist.
TEST_F(Files, AReservedDeviceNameIsRefusedAsOne) {
    for (const fs::path& dir : {fs::path("NUL"), fs::path("con"), root / "AUX", root / "COM1",
                                root / "lpt1", root / "nul.data"}) {
        auto r = Replacement::begin(dir, names);
        ASSERT_FALSE(r.ok()) << pathToUtf8(dir);
        EXPECT_NE(r.error().message.find("is a device name that Windows reserves"),
                  std::string::npos)
            << r.error().message;
    }
    for (const char* free : {"COM10", "console", "nullable"})
        EXPECT_TRUE(Replacement::begin(root / free, names).ok()) << free;
}

// A replacement renaming the folder holds it open to delete it for a moment; a reader that
// starts then waits for it, as it waits between the two renames, instead of failing.
TEST_F(Files, AReaderWaitsForARenameInProgress) {
    const fs::path dir = root / "d";
    registerIn(dir, "A");
    HANDLE renaming = ::CreateFileW(dir.c_str(), DELETE | SYNCHRONIZE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(renaming, INVALID_HANDLE_VALUE);
    std::thread release([renaming] {
        ::Sleep(200);
        ::CloseHandle(renaming);
    });
    auto got = readAll(dir);
    release.join();
    EXPECT_EQ(got, (std::vector<std::string>{"a-A", "b-A"}));
}
#endif

}  // namespace
}  // namespace vadem::files
