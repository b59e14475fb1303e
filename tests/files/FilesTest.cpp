// The file layer's contract, which any implementation of it (POSIX today, Windows later)
// keeps: reads capped and never blocking, a folder read as one whole, a folder replaced
// under a lock and recovered after an interruption.
#include "files/Files.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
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

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        scratch = testing::makeScratchFolder("vadem-files-");
        ASSERT_FALSE(scratch.empty());
        // Under a folder with an Arabic name: paths are Unicode on every platform.
        root = scratch / pathFromUtf8("ملفات");
        fs::create_directory(root);
    }
    void TearDown() override { fs::remove_all(scratch); }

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

    fs::path scratch, root;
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

}  // namespace
}  // namespace vadem::files
