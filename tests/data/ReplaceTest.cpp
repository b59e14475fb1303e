// Replacing the register folder: the right folder, only what the tool may replace, one
// import at a time, and a state after any interruption that the next run puts right.
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "catalogue/DrugTableLoader.h"
#include "data/RegisterCsv.h"
#include "data/RegisterFolder.h"

namespace vadem::testing {
namespace {

const std::string kHeader = "GX,TX,PX,RX,PakX,COLX,LicTypeX,ID,UT,CX\n";

// A register whose every cell carries `tag`, so that a mix of two registers shows.
std::string csvOf(const std::string& tag, int rows = 3) {
    std::string out = kHeader;
    for (int r = 1; r <= rows; ++r) {
        const std::string n = std::to_string(r);
        out += "g-" + tag + "-" + n + ",t-" + tag + "-" + n + ",7,1995,20,col-" + tag + ",Local," +
               n + ",tab,ZENECA-UK\n";
    }
    return out;
}

class Replace : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        dir = root / "data";
    }
    ToolRun importInto(const std::string& target, const std::string& tag,
                       std::vector<std::string> options = {}) {
        const fs::path csv = root / ("in-" + tag + ".csv");
        writeBytes(csv, csvOf(tag));
        std::vector<std::string> args = {"import"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(csv.string());
        args.push_back(target);
        return runTool(args);
    }
    ToolRun importInto(const fs::path& target, const std::string& tag) {
        return importInto(target.string(), tag);
    }
    static data::EncodedRegister cellsOf(const std::string& tag) {
        data::ImportResult r = data::readRegisterCsv(csvOf(tag));
        EXPECT_TRUE(r.ok());
        return r.cells;
    }
    // The trade name of row 1 as the program would read it ("" when it cannot).
    static std::string tradeName(const fs::path& folder) {
        DrugTable t;
        if (!loadDrugTable(folder, t).ok()) return "";
        return std::string(t.cell(Column::TX, 1));
    }
    // What lies beside the register: everything in root but the CSV files.
    std::vector<std::string> beside() const {
        std::vector<std::string> out;
        for (const auto& name : leftIn(root)) {
            if (name.size() < 4 || name.substr(name.size() - 4) != ".csv") out.push_back(name);
        }
        return out;
    }
    // The one `.data.import-*.old` folder beside the register ("" when there is none).
    fs::path folderMovedAside() const {
        for (const auto& name : namesIn(root)) {
            if (name.rfind(".data.import-", 0) == 0 && name.size() > 4 &&
                name.substr(name.size() - 4) == ".old") {
                return root / name;
            }
        }
        return {};
    }

    // Imports `tag` into `dir` in a child process killed between the two renames of the
    // fallback, as the issue found it: `dir` missing, the old register moved aside.
    void killBetweenTheRenames(const std::string& tag) {
        const data::EncodedRegister cells = cellsOf(tag);
        ChildRun killed = runInChild(root, [&] {
            files::ReplaceHooks hooks{[](std::string_view step) {
                if (step == "move new in") exitChild(9);
                return step == "put in place" ? EINVAL : 0;
            }};
            auto w = data::writeRegisterFolder(cells, dir, hooks);
            return ChildResult{w.ok() ? 0 : 1, "", ""};
        });
        ASSERT_TRUE(killed.finished);
        ASSERT_EQ(killed.status, 9) << "the import was to die between its renames";
        ASSERT_FALSE(fs::exists(dir));
    }

    fs::path dir;
};

#ifndef _WIN32  // on Windows ".." is taken away from the text before any link is followed
// Issue 20, point 3: "sym/../reg" is "other/deep/reg" to the kernel, and to every reader.
TEST_F(Replace, TheFolderIsResolvedAsTheKernelDoesNotAsText) {
    fs::create_directories(root / "other" / "deep" / "sub");
    fs::create_directory_symlink(root / "other" / "deep" / "sub", root / "sym");
    ASSERT_EQ(importInto(root / "reg", "A").status, 0);
    ASSERT_EQ(importInto(root / "other" / "deep" / "reg", "B").status, 0);

    const std::string viaLink = (root / "sym").string() + "/../reg";
    ToolRun r = importInto(viaLink, "C");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(tradeName(root / "other" / "deep" / "reg"), "t-C-1");
    EXPECT_EQ(tradeName(root / "reg"), "t-A-1") << "the folder the text names was replaced";
    EXPECT_NE(r.out.find((root / "other" / "deep" / "reg").string()), std::string::npos)
        << "say which folder was written: " << r.out;
    ToolRun exported = runTool({"export", viaLink});
    EXPECT_NE(exported.out.find("t-C-1"), std::string::npos);
}
#endif

// Point 4: only regular files named as the ten count; nothing else is deleted.
TEST_F(Replace, AnythingButTheTenRegularFilesIsRefusedByNameAndKept) {
    struct Case {
        const char* what;
        std::string name;
        void (*prepare)(const fs::path& dir, const fs::path& root);
        std::string kind;
    };
    const Case cases[] = {
        {"a folder named GX holding someone's thesis", "GX",
         [](const fs::path& d, const fs::path&) {
             fs::remove(d / "GX");
             fs::create_directory(d / "GX");
             writeBytes(d / "GX" / "thesis.txt", "years of work");
         },
         "folder"},
#ifndef _WIN32  // a link needs an administrator on Windows; there are no FIFOs
        {"a link named TX", "TX",
         [](const fs::path& d, const fs::path& r) {
             writeBytes(r / "elsewhere.bin", "not ours");
             fs::remove(d / "TX");
             fs::create_symlink(r / "elsewhere.bin", d / "TX");
         },
         "symbolic link"},
        {"a FIFO named CX", "CX",
         [](const fs::path& d, const fs::path&) {
             fs::remove(d / "CX");
             ASSERT_EQ(::mkfifo((d / "CX").c_str(), 0600), 0);
         },
         "FIFO"},
#endif
        {"a hidden file", ".notes",
         [](const fs::path& d, const fs::path&) { writeBytes(d / ".notes", "mine"); }, "file"},
    };
    for (const auto& c : cases) {
        for (const auto& e : fs::directory_iterator(root))
            fs::remove_all(e.path());
        ASSERT_EQ(importInto(dir, "A").status, 0);
        c.prepare(dir, root);
        const auto before = snapshot(root);
        ToolRun r = importInto(dir, "B");
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_NE(r.err.find("holds " + c.name + " ("), std::string::npos) << c.what << "\n"
                                                                           << r.err;
        EXPECT_NE(r.err.find(c.kind), std::string::npos) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find("not a register file"), std::string::npos) << c.what;
        fs::remove(root / "in-B.csv");
        auto after = snapshot(root);
        auto expected = before;
        expected.erase("in-B.csv");
        EXPECT_EQ(after, expected) << c.what;
    }
}

// Point 5: a second import into the folder while one runs is refused, and says why.
TEST_F(Replace, OneImportAtATimeIntoAFolder) {
    ASSERT_EQ(importInto(dir, "A").status, 0);
    ToolRun second{-1, "", ""};
    files::ReplaceHooks hooks{[&](std::string_view step) {
        if (step == "write TX") second = importInto(dir, "C");
        return 0;
    }};
    auto first = data::writeRegisterFolder(cellsOf("B"), dir, hooks);
    ASSERT_TRUE(first.ok()) << first.error().message;
    EXPECT_EQ(second.status, 1) << second.out << second.err;
    EXPECT_NE(second.err.find("another import into " + dir.string() + " is running"),
              std::string::npos)
        << second.err;
    EXPECT_EQ(second.out.find("Wrote"), std::string::npos);
    EXPECT_EQ(tradeName(dir), "t-B-1");
    // The lock goes with the import that held it, and leaves nothing behind.
    ASSERT_EQ(importInto(dir, "C").status, 0);
    EXPECT_EQ(tradeName(dir), "t-C-1");
    EXPECT_EQ(beside(), std::vector<std::string>{"data"});
}

// Point 2: where the file system cannot exchange two folders, the tool renames twice; the
// exchange hook stands for such a file system.
TEST_F(Replace, WithoutAnExchangeTwoRenamesGiveTheSameResult) {
    ASSERT_EQ(importInto(dir, "A").status, 0);
    for (int unsupported : {EINVAL, ENOSYS}) {
        files::ReplaceHooks hooks{
            [&](std::string_view step) { return step == "put in place" ? unsupported : 0; }};
        auto w = data::writeRegisterFolder(cellsOf("B"), dir, hooks);
        ASSERT_TRUE(w.ok()) << w.error().message;
        EXPECT_EQ(tradeName(dir), "t-B-1");
        EXPECT_EQ(beside(), std::vector<std::string>{"data"});
        // The second rename fails: the first is undone.
        files::ReplaceHooks failing{[&](std::string_view step) {
            if (step == "put in place") return unsupported;
            return step == "move new in" ? ENOSPC : 0;
        }};
        const auto before = snapshot(root);
        auto f = data::writeRegisterFolder(cellsOf("C"), dir, failing);
        EXPECT_FALSE(f.ok());
        EXPECT_EQ(snapshot(root), before);
    }
}

// Point 2: a kill between the two renames leaves the folder missing; the program's message
// says where the register is, and the next run of the tool puts it back and says so.
TEST_F(Replace, AKillBetweenTheTwoRenamesIsPutRightByTheNextRun) {
    for (const char* next : {"check", "export", "import"}) {
        for (const auto& e : fs::directory_iterator(root))
            fs::remove_all(e.path());
        ASSERT_EQ(importInto(dir, "A").status, 0);
        killBetweenTheRenames("B");
        const fs::path aside = folderMovedAside();
        ASSERT_FALSE(aside.empty()) << ::testing::PrintToString(namesIn(root));

        // The program, which changes nothing, says exactly where the register is.
        DrugTable t;
        auto loaded = loadDrugTable(dir, t);
        ASSERT_FALSE(loaded.ok());
        EXPECT_NE(loaded.error().message.find(survivingRegisterNote(dir, aside)), std::string::npos)
            << loaded.error().message;
        EXPECT_NE(survivingRegisterNote(dir, aside).find(aside.string()), std::string::npos);

        ToolRun r =
            std::string(next) == "import" ? importInto(dir, "C") : runTool({next, dir.string()});
        EXPECT_NE(r.err.find("put back"), std::string::npos) << next << "\n" << r.err;
        EXPECT_NE(r.err.find(aside.filename().string()), std::string::npos) << r.err;
        EXPECT_EQ(beside(), std::vector<std::string>{"data"}) << next;
        if (std::string(next) == "import") {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(tradeName(dir), "t-C-1");
        } else {
            EXPECT_EQ(tradeName(dir), "t-A-1") << next;
        }
        if (std::string(next) == "export") {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_NE(r.out.find("t-A-1"), std::string::npos);
        }
    }
}

// A folder made where the missing register was (a user's mkdir against "folder missing",
// a reinstall) does not make a read-only command delete the register moved aside: it is put
// back, and what stood there kept beside it.
TEST_F(Replace, AFolderMadeAfterAKillDoesNotCostTheRegister) {
    for (const char* next : {"check", "export", "diff"}) {
        SCOPED_TRACE(next);
        for (const auto& e : fs::directory_iterator(root))
            fs::remove_all(e.path());
        ASSERT_EQ(importInto(dir, "A").status, 0);
        killBetweenTheRenames("B");
        fs::create_directory(dir);
        writeBytes(dir / "GX", "half a copy");
        ToolRun r = std::string(next) == "diff" ? runTool({"diff", dir.string(), dir.string()})
                                                : runTool({next, dir.string()});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("put back the register"), std::string::npos) << r.err;
        EXPECT_EQ(tradeName(dir), "t-A-1");
        EXPECT_EQ(beside(), (std::vector<std::string>{"data", "data.set-aside-1"}));
        EXPECT_EQ(readBytes(root / "data.set-aside-1" / "GX"), "half a copy");
    }
}

// Point 2: while an import holds the lock, readers do not touch the folders beside; they
// say where the register is.
TEST_F(Replace, WhileAnImportRunsReadersSayWhereTheRegisterIs) {
    ASSERT_EQ(importInto(dir, "A").status, 0);
    killBetweenTheRenames("B");
    const fs::path aside = folderMovedAside();
    ASSERT_FALSE(aside.empty());
#ifdef _WIN32
    HANDLE lock = ::CreateFileW((root / ".data.lock").c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                nullptr, OPEN_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
#else
    const int lock = ::open((root / ".data.lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
#endif
    const auto before = snapshot(root);
    ToolRun check = runTool({"check", dir.string()});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find(survivingRegisterNote(dir, aside)), std::string::npos) << check.out;
    ToolRun exported = runTool({"export", dir.string()});
    EXPECT_EQ(exported.status, 1);
    EXPECT_NE(exported.err.find(aside.string()), std::string::npos) << exported.err;
    ToolRun imported = importInto(dir, "C");
    EXPECT_EQ(imported.status, 1);
    EXPECT_NE(imported.err.find("another import into"), std::string::npos) << imported.err;
    fs::remove(root / "in-C.csv");
    EXPECT_TRUE(snapshot(root) == before);
#ifdef _WIN32
    ::CloseHandle(lock);
#else
    ::close(lock);
#endif
    // The lock released, the next run puts it right.
    ToolRun after = runTool({"check", dir.string()});
    EXPECT_NE(after.err.find("put back"), std::string::npos) << after.err;
    EXPECT_EQ(tradeName(dir), "t-A-1");
}

// Point 6: what interrupted imports left beside the folder is removed under the lock and
// reported; a leftover holding something the tool did not write is left, and named.
TEST_F(Replace, LeftoversOfInterruptedImportsAreRemovedAndReported) {
    ASSERT_EQ(importInto(dir, "A").status, 0);
    for (const char* name : {".data.import-11-1", ".data.import-12-2", ".data.import-13-3.old"}) {
        fs::create_directory(root / name);
        writeBytes(root / name / "GX", std::string(std::size_t{128} * 40, 'g'));
        writeBytes(root / name / "TX", "partial");
    }
    fs::create_directory(root / ".data.import-14-4");
    writeBytes(root / ".data.import-14-4" / "GX", "g");
    writeBytes(root / ".data.import-14-4" / "notes.txt", "mine");
    fs::create_directory(root / ".other.import-15-5");  // another folder's: not touched

    ToolRun r = importInto(dir, "B");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("removed 3 folders left by interrupted imports"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(".data.import-14-4"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("notes.txt"), std::string::npos) << r.err;
    EXPECT_EQ(beside(),
              (std::vector<std::string>{".data.import-14-4", ".other.import-15-5", "data"}));
    EXPECT_EQ(readBytes(root / ".data.import-14-4" / "notes.txt"), "mine");
    EXPECT_EQ(tradeName(dir), "t-B-1");
}

#ifndef _WIN32  // modes, owners and mount points are Linux matters
// Point 11: the folder keeps its mode and its files theirs.
TEST_F(Replace, TheFolderAndItsFilesKeepTheirModes) {
    ASSERT_EQ(importInto(dir, "A").status, 0);
    ASSERT_EQ(::chmod(dir.c_str(), 02750), 0);
    for (Column c : kAllColumns)
        ASSERT_EQ(::chmod((dir / std::string(columnName(c))).c_str(), 0640), 0);
    ASSERT_EQ(::chmod((dir / "GX").c_str(), 0600), 0);
    ASSERT_EQ(importInto(dir, "B").status, 0);
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 02750u);
    for (Column c : kAllColumns) {
        const std::string name(columnName(c));
        ASSERT_EQ(::stat((dir / name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, name == "GX" ? 0600u : 0640u) << name;
    }
    EXPECT_EQ(tradeName(dir), "t-B-1");
}

// Point 11: and, where the user may set them, its owner and group (root may).
TEST_F(Replace, TheFolderAndItsFilesKeepTheirOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give files to another user";
    ASSERT_EQ(importInto(dir, "A").status, 0);
    const uid_t nobody = 65534;
    const gid_t nogroup = 65534;
    ASSERT_EQ(::chown(dir.c_str(), nobody, nogroup), 0);
    ASSERT_EQ(::chmod(dir.c_str(), 02770), 0);
    for (Column c : kAllColumns) {
        const fs::path f = dir / std::string(columnName(c));
        ASSERT_EQ(::chown(f.c_str(), nobody, nogroup), 0);
        ASSERT_EQ(::chmod(f.c_str(), 0660), 0);
    }
    ASSERT_EQ(importInto(dir, "B").status, 0);
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, nobody);
    EXPECT_EQ(st.st_gid, nogroup);
    EXPECT_EQ(st.st_mode & 07777, 02770u);
    for (Column c : kAllColumns) {
        const std::string name(columnName(c));
        ASSERT_EQ(::stat((dir / name).c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, nobody) << name;
        EXPECT_EQ(st.st_gid, nogroup) << name;
        EXPECT_EQ(st.st_mode & 07777, 0660u) << name;
    }
}

// Point 13: a mount point cannot be swapped; the message says so and what to do instead.
TEST_F(Replace, AMountPointIsRefusedWithWhatToDoInstead) {
    ASSERT_EQ(importInto(dir, "A").status, 0);
    {
        // The kernel's answer, as a hook gives it.
        files::ReplaceHooks busy{
            [](std::string_view step) { return step == "put in place" ? EBUSY : 0; }};
        auto w = data::writeRegisterFolder(cellsOf("B"), dir, busy);
        ASSERT_FALSE(w.ok());
        EXPECT_NE(w.error().message.find("mount point"), std::string::npos) << w.error().message;
        EXPECT_EQ(beside(), std::vector<std::string>{"data"});
    }
    // A real one: a tmpfs on the folder, in a mount namespace of the child's own.
    ChildRun r = runInChild(root, [&] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("none", dir.c_str(), "tmpfs", 0, "size=4m") != 0) {
            return ChildResult{77, "", std::string("cannot mount: ") + std::strerror(errno)};
        }
        ToolRun t = importInto(dir, "B");
        return ChildResult{t.status, t.out, t.err};
    });
    ASSERT_TRUE(r.finished);
    if (r.status == 77) GTEST_SKIP() << "no mount point to try: " << r.err;
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(dir.string() + " is a mount point"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("import into a folder inside it"), std::string::npos) << r.err;
    EXPECT_EQ(beside(), std::vector<std::string>{"data"});
    EXPECT_EQ(tradeName(dir), "t-A-1");
    ToolRun help = runTool({"import", "--help"});
    EXPECT_NE(help.out.find("mount point"), std::string::npos);
    EXPECT_NE(help.out.find("another import"), std::string::npos);
}

#endif

}  // namespace
}  // namespace vadem::testing
