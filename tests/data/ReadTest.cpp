// The readers of a register (the program's loader, export, check): one whole register
// whatever is swapped meanwhile, never more of a file than 13000 records, never waiting on
// a FIFO, and every failure to write their output reported.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <streambuf>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "catalogue/CompanyList.h"
#include "catalogue/DrugTableLoader.h"
#include "catalogue/RecordFile.h"
#include "data/RegisterCheck.h"
#include "data/RegisterCsv.h"

namespace vadem::testing {
namespace {

const std::string kHeader = "GX,TX,PX,RX,PakX,COLX,LicTypeX,ID,UT,CX\n";

// Every cell of row r carries `tag`; `cx` is the company of every row.
std::string csvOf(const std::string& tag, const std::string& cx = "ZENECA-UK",
                  bool sharedTradeName = false) {
    std::string out = kHeader;
    for (int r = 1; r <= 3; ++r) {
        const std::string n = std::to_string(r);
        const std::string tx = sharedTradeName ? "t-" + tag : "t-" + tag + "-" + n;
        out += "g-" + tag + "-" + n + "," + tx + ",7-" + tag + ",1995-" + tag + ",20-" + tag +
               ",col-" + tag + ",Local-" + tag + "," + n + "-" + tag + ",ut-" + tag + "," + cx +
               "\n";
    }
    return out;
}

class Readers : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        dir = root / "data";
    }
    ToolRun importText(const std::string& text) {
        const fs::path csv = root / "in.csv";
        writeBytes(csv, text);
        return runTool({"import", csv.string(), dir.string()});
    }
    // The tags the columns of row 1 carry: one element when the register is whole.
    static std::set<std::string> tagsOf(const DrugTable& t) {
        std::set<std::string> tags;
        for (Column c : kAllColumns) {
            if (c == Column::CX) continue;
            const std::string_view cell = t.cell(c, 1);
            const auto dash = cell.find('-');
            tags.insert(std::string(cell.substr(dash + 1, 1)));
        }
        return tags;
    }

    fs::path dir;
};

// An import while a reader holds the folder: on Linux the folder is swapped under the
// reader; on Windows the folder cannot be renamed while it is held, so the import (here on
// the reader's own thread, which never lets go) gives up after its wait, and changes nothing.
#ifdef _WIN32
constexpr int kImportDuringRead = 1;
const std::string kRegisterAfter = "A";
#else
constexpr int kImportDuringRead = 0;
const std::string kRegisterAfter = "B";
#endif

// Issue 20, point 1: an import that swaps the folder while a reader is between two files.
TEST_F(Readers, TheLoaderSeesOneWholeRegisterWhileAnImportSwapsTheFolder) {
    for (const char* step : {"read TX", "read CX", "open TX", "open CX"}) {
        ASSERT_EQ(importText(csvOf("A")).status, 0);
        int swaps = 0;
        DrugTable t;
        auto loaded = loadDrugTable(dir, t, [&](std::string_view s) {
            if (s == step && swaps++ == 0) {
                ASSERT_EQ(importText(csvOf("B")).status, kImportDuringRead);
            }
        });
        ASSERT_TRUE(loaded.ok()) << step << ": " << loaded.error().message;
        EXPECT_EQ(swaps >= 1, true) << step << ": the hook never ran";
        EXPECT_EQ(tagsOf(t).size(), 1u)
            << step << ": columns of two registers: " << t.cell(Column::GX, 1) << " / "
            << t.cell(Column::TX, 1) << " / " << t.cell(Column::UT, 1);
        DrugTable after;
        ASSERT_TRUE(loadDrugTable(dir, after).ok());
        EXPECT_EQ(tagsOf(after), std::set<std::string>{kRegisterAfter});
    }
}

TEST_F(Readers, CheckSeesOneWholeRegisterWhileAnImportSwapsTheFolder) {
    // A: one trade name on every row (a note), known companies. B: no shared names, a
    // company the designed list lacks. A check of both at once would show the note and the
    // company.
    ASSERT_EQ(importText(csvOf("A", "ZENECA-UK", true)).status, 0);
    bool swapped = false;
    data::CheckReport report =
        data::checkRegisterFolder(dir, companyNames(), [&](std::string_view s) {
            if (s == "read CX" && !swapped) {
                swapped = true;
                ASSERT_EQ(importText(csvOf("B", "NOBODY-NOWHERE")).status, kImportDuringRead);
            }
        });
    ASSERT_TRUE(swapped);
    const std::string text = report.describe();
    const bool sawA = text.find("note: trade name \"t-A\"") != std::string::npos;
    const bool sawB = text.find("NOBODY-NOWHERE") != std::string::npos;
    EXPECT_NE(sawA, sawB) << text;
}

// Point 7: a data file is never read past 13000 records, by any reader.
TEST_F(Readers, NoReaderReadsADataFilePast13000Records) {
    ASSERT_EQ(importText(csvOf("A")).status, 0);
    // 1 GiB, almost all of it a hole: cheap on disk, dear in memory.
    fs::resize_file(dir / "GX", std::uintmax_t{1} << 30);
    const long limitKb = 64L * 1024;

    ChildRun load = runInChild(root, [&] {
        DrugTable t;
        auto r = loadDrugTable(dir, t);
        return ChildResult{r.ok() && t.cell(Column::GX, 1) == "g-A-1" ? 0 : 1, "", ""};
    });
    ASSERT_TRUE(load.finished);
    EXPECT_EQ(load.status, 0);
    if (load.measured) {
        EXPECT_LT(load.peakGrowthKb, limitKb) << "the loader";
    }

    ChildRun check = runToolInChild(root, {"check", dir.string()});
    ASSERT_TRUE(check.finished);
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("GX: 8388608 records instead of 13000; the program ignores those "
                             "after 13000"),
              std::string::npos)
        << check.out;
    if (check.measured) {
        EXPECT_LT(check.peakGrowthKb, limitKb) << "check";
    }

    ChildRun exported = runToolInChild(root, {"export", dir.string()});
    ASSERT_TRUE(exported.finished);
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_NE(exported.out.find("g-A-1"), std::string::npos);
    if (exported.measured) {
        EXPECT_LT(exported.peakGrowthKb, limitKb) << "export";
    }
}

#ifndef _WIN32  // no FIFOs there
// Point 8: a FIFO in place of a data file is refused at once.
TEST_F(Readers, AFifoInPlaceOfADataFileIsRefusedWithoutWaiting) {
    ASSERT_EQ(importText(csvOf("A")).status, 0);
    fs::remove(dir / "GX");
    ASSERT_EQ(::mkfifo((dir / "GX").c_str(), 0600), 0);

    ChildRun load = runInChild(
        root,
        [&] {
            DrugTable t;
            auto r = loadDrugTable(dir, t);
            return ChildResult{r.ok() ? 0 : 1, "", r.ok() ? "" : r.error().message};
        },
        5);
    ASSERT_TRUE(load.finished) << "the loader waits on the FIFO";
    EXPECT_EQ(load.status, 1);
    EXPECT_NE(load.err.find("data/GX: unreadable (not a regular file)"), std::string::npos)
        << load.err;

    for (const char* command : {"check", "export"}) {
        ChildRun r = runToolInChild(root, {command, dir.string()}, 5);
        ASSERT_TRUE(r.finished) << command << " waits on the FIFO";
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_NE((r.out + r.err).find("GX: unreadable (not a regular file)"), std::string::npos)
            << command << "\n"
            << r.out << r.err;
    }
}
#endif

// An output that refuses every byte, as a full disk does.
class FullDisk : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// Point 9: every failure to write the output is reported and fails the command.
TEST_F(Readers, AFailedWriteOfTheOutputIsReportedAndFailsTheCommand) {
    ASSERT_EQ(importText(csvOf("A")).status, 0);
    for (const char* command : {"export", "check"}) {
        FullDisk full;
        std::ostream out(&full);
        std::ostringstream err;
        int status = data::runDataTool({command, dir.string()}, out, err);
        EXPECT_EQ(status, 1) << command;
        EXPECT_NE(err.str().find("cannot write"), std::string::npos) << command << err.str();
    }
    {
        FullDisk full;
        std::ostream out(&full);
        std::ostringstream err;
        writeBytes(root / "b.csv", csvOf("B"));
        int status =
            data::runDataTool({"import", (root / "b.csv").string(), dir.string()}, out, err);
        EXPECT_EQ(status, 1);
        EXPECT_NE(err.str().find("cannot write"), std::string::npos) << err.str();
    }
#ifndef _WIN32  // no /dev/full there
    // The real program writing to /dev/full.
    const fs::path tool = fs::path(VADEM_BIN_DIR) / "vadem-data";
    ASSERT_TRUE(fs::exists(tool)) << "build vadem-data";
    for (const char* command : {"export", "check"}) {
        const fs::path errFile = root / "err.txt";
        const std::string line = tool.string() + " " + command + " '" + dir.string() +
                                 "' >/dev/full 2>'" + errFile.string() + "'";
        int status = std::system(line.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << line;
        EXPECT_EQ(WEXITSTATUS(status), 1) << line;
        EXPECT_NE(readBytes(errFile).find("cannot write"), std::string::npos) << line << "\n"
                                                                              << readBytes(errFile);
    }
#endif
}

// Point 10: check shows control bytes escaped, never raw to the terminal.
TEST_F(Readers, CheckShowsControlBytesEscaped) {
    ASSERT_EQ(importText(kHeader + "g,AB,7,1995,20,,Local,1,tab,ZENECA-UK\n" +
                         "g,AB,7,1995,20,,Local,2,tab,NEW CO\n")
                  .status,
              0);
    std::string tx = readBytes(dir / "TX");
    tx[2 + 1] = '\x1B';        // row 1: "A" ESC
    tx[128 + 2 + 1] = '\x1B';  // row 2 the same: a shared trade name
    writeBytes(dir / "TX", tx);
    std::string cx = readBytes(dir / "CX");
    cx[128 + 2 + 3] = '\x07';  // row 2's company "NEW" BEL "CO"
    writeBytes(dir / "CX", cx);
    ToolRun r = runTool({"check", dir.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.find('\x1B'), std::string::npos) << "ESC reaches the terminal";
    EXPECT_EQ(r.out.find('\x07'), std::string::npos) << "BEL reaches the terminal";
    EXPECT_NE(r.out.find("trade name \"A\\x1B\" is on rows 1, 2"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("TX: control bytes"), std::string::npos) << r.out;
    // A company that the sample's designed list lacks is quoted so too.
    const std::string designed = data::checkRegisterFolder(dir, companyNames()).describe();
    EXPECT_EQ(designed.find('\x07'), std::string::npos);
    EXPECT_NE(designed.find("company \"NEW\\x07CO\""), std::string::npos) << designed;
}

}  // namespace
}  // namespace vadem::testing
