/*
 * Exercises the data tool's import command and its usage text. CSV text is written to register.csv
 * under a fresh temporary root and imported into root/data. Successful imports are read back with
 * loadDrugTable, and each refusal is checked for its exit status, the line and column it names,
 * and an unchanged folder snapshot. Further tests cover replacing an existing register, failing
 * each write step through injected ReplaceHooks, refusing folders that would be damaged, control
 * characters, bounded memory on huge input and input that is not a regular file. The last two
 * tests cover help, bad usage and the default register folder.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "base/Paths.h"
#include "catalogue/DrugTableLoader.h"
#include "data/DataTool.h"
#include "data/RegisterFolder.h"
#include "files/RegisterHome.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vadem::testing {
namespace {

// The UTF-8 byte-order mark; with it the CSV is read as UTF-8, without it as Windows-1256.
const std::string kBom = "\xEF\xBB\xBF";
// The header in the program's column order; rowWith builds its rows in the same order.
const std::string kHeader = "GX,TX,PX,RX,PakX,COLX,LicTypeX,ID,UT,CX\n";
const std::string kRow = "g,t,7.00,12/03/1995,20,,Local,1234,tab,ZENECA-UK\n";

// Builds ten fields in kHeader's order, with index 0 for GX, 1 for TX, 2 for PX and 9 for CX, and
// replaces one of them with value. The value is joined unquoted, so a caller who wants a quoted
// cell passes the quotes inside it.
std::string rowWith(std::size_t field, const std::string& value) {
    std::vector<std::string> f = {"g", "t", "7", "1995", "20", "", "Local", "1", "tab", "Z"};
    f[field] = value;
    std::string out;
    for (std::size_t i = 0; i < f.size(); ++i)
        out += (i ? "," : "") + f[i];
    return out + "\n";
}

class Import : public TempFolderTest {
protected:
    // Sets paths only; nothing is created until a test writes or imports.
    void SetUp() override {
        TempFolderTest::SetUp();
        csv = root / "register.csv";
        dir = root / "data";
    }
    ToolRun import(const std::string& text) {
        writeBytes(csv, text);
        return runTool({"import", csv.string(), dir.string()});
    }
    // Uses EXPECT rather than ASSERT, so a failed load is reported and an empty table returned
    // instead of stopping the test.
    DrugTable load() {
        DrugTable t;
        EXPECT_TRUE(loadDrugTable(dir, t).ok());
        return t;
    }

    fs::path csv, dir;
};

TEST_F(Import, ColumnsByHeaderNameAndDataLineNIsRowN) {
    // 126 two-byte UTF-8 letters become 126 single bytes in Windows-1256, the most a cell holds;
    // the reject test uses 127.
    const std::string arabic126 = [] {
        std::string s;
        for (int i = 0; i < 126; ++i)
            s += "\xD8\xB3";  // 126 letters, 252 bytes of UTF-8
        return s;
    }();
    // Columns in reverse order, a byte-order mark, CRLF line ends, doubled quotes inside quoted
    // fields, and a blank second data line.
    const std::string text =
        "\xEF\xBB\xBF"
        "CX,UT,ID,LicTypeX,COLX,PakX,RX,PX,TX,GX\r\n"
        "ZENECA-UK,tab,99,Local,,20,1995,7,\"Alpha, 10 \"\"tab\"\"\",alpha\r\n"
        ",,,,,,,,,\r\n"
        "c3,,,,,,,,\"two, \"\"quoted\"\"\"," +
        arabic126 + "\r\n";
    ToolRun r = import(text);
    ASSERT_EQ(r.status, 0) << r.err;
    // Row 2 is blank yet counted, since row 3 follows it.
    EXPECT_NE(r.out.find("Wrote 3 rows"), std::string::npos) << r.out;
    for (Column c : kAllColumns) {
        // Every column file is full size whatever the row count: 13000 records of 128 bytes,
        // 1,664,000 bytes.
        EXPECT_EQ(fs::file_size(dir / std::string(columnName(c))), 13000u * 128u);
    }
    DrugTable t = load();
    EXPECT_EQ(t.cell(Column::TX, 1), "Alpha, 10 \"tab\"");
    EXPECT_EQ(t.cell(Column::GX, 1), "alpha");
    EXPECT_EQ(t.cell(Column::CX, 1), "ZENECA-UK");
    EXPECT_EQ(t.cell(Column::ID, 1), "99");
    EXPECT_EQ(t.cell(Column::TX, 2), "");
    EXPECT_EQ(t.cell(Column::CX, 3), "c3");
    EXPECT_EQ(t.cell(Column::TX, 3), "two, \"quoted\"");
    EXPECT_EQ(t.cell(Column::GX, 3), arabic126);  // 126 bytes in the file, the most there is
    // Row 3's record begins at 2 × 128. Its length bytes 0x7E 0x00 read little-endian as 126, and
    // the cell's bytes follow.
    EXPECT_EQ(readBytes(dir / "GX").substr(std::size_t{2} * 128, 4),
              std::string("\x7E\x00\xD3\xD3", 4));
    // The blank row 2 is written but not counted as a product.
    EXPECT_EQ(t.productCount(), 2);
}

// Beside it, only the register it replaced, kept as the program's update keeps it (so that
// the program's undo and its old prices follow an import), and where each came from.
TEST_F(Import, ReplacesAnExistingRegisterWholeAndKeepsTheOneReplacedBeside) {
    // The first import writes two rows and the second only one, so an empty row 2 afterwards shows
    // the register was replaced whole, not merged.
    ASSERT_EQ(import(kHeader + kRow + kRow).status, 0);
    EXPECT_EQ(namesIn(root), (std::vector<std::string>{".data.origins", "data", "register.csv"}))
        << "a first register keeps nothing";
    ASSERT_EQ(import(kHeader + rowWith(1, "new")).status, 0);
    DrugTable t = load();
    EXPECT_EQ(t.cell(Column::TX, 1), "new");
    EXPECT_EQ(t.cell(Column::TX, 2), "");
    DrugTable kept;
    // data.previous holds the register that the second import replaced, with both of its rows
    // intact.
    ASSERT_TRUE(loadDrugTable(root / "data.previous", kept).ok());
    EXPECT_EQ(kept.cell(Column::TX, 1), "t");
    EXPECT_EQ(kept.cell(Column::TX, 2), "t");
    EXPECT_EQ(namesIn(root),
              (std::vector<std::string>{".data.origins", "data", "data.previous", "register.csv"}));
}

TEST_F(Import, EveryRejectNamesLineAndColumnAndLeavesTheFolderAsItWas) {
    std::string tooMany = kHeader;
    for (int i = 0; i < 13001; ++i)
        tooMany += kRow;
    const std::string arabic127 = [] {
        std::string s;
        for (int i = 0; i < 127; ++i)
            s += "\xD8\xB3";
        return s;
    }();
    struct Case {
        const char* what;
        std::string text;
        std::string where;  // "line N" plus the column, as printed
        std::string says;
    };
    const Case cases[] = {
        {"a character Windows-1256 lacks", kHeader + kRow + rowWith(1, "Tab \xD0\x96"),
         "line 3, column TX", "cannot be written in Windows-1256"},
        {"127 bytes", kHeader + rowWith(0, std::string(127, 'a')), "line 2, column GX",
         "127 bytes"},
        {"127 Arabic letters", kHeader + rowWith(9, arabic127), "line 2, column CX", "127 bytes"},
        {"more than 13000 data lines", tooMany, "line 13002", "more than 13000 data lines"},
        {"a missing column", "GX,TX,PX,RX,PakX,COLX,LicTypeX,ID,UT\n", "line 1",
         "column CX is missing"},
        {"a doubled column", "GX,TX,PX,RX,PakX,COLX,LicTypeX,ID,UT,CX,GX\n", "line 1, column 11",
         "named twice"},
        {"an unknown column", "Gx,TX,PX,RX,PakX,COLX,LicTypeX,ID,UT,CX\n", "line 1, column 1",
         "unknown column \"Gx\""},
        {"a line with a field too few", kHeader + kRow + "g,t,7,1995,20,,Local,1,tab\n", "line 3",
         "has 9 fields, the header 10 fields"},
        {"a blank line inside", kHeader + kRow + "\n" + kRow, "line 3",
         "has 1 field, the header 10 fields"},
        {"an unclosed quote", kHeader + kRow + "\"g,t,7,1995,20,,Local,1,tab,Z\n",
         "line 3, field 1", "never closed"},
        {"a stray quote", kHeader + rowWith(1, "10\" tab"), "line 2, field 2",
         "inside an unquoted field"},
        {"text after a closing quote", kHeader + rowWith(1, "\"Alpha\" tab"), "line 2, field 2",
         "after the closing quote"},
        {"a bare carriage return", kHeader + "g,t\r" + kRow, "line 2", "carriage return"},
        // A byte-order mark says UTF-8 (without one, such a file is read as Windows-1256).
        {"bytes that are not UTF-8", kBom + kHeader + rowWith(2, "7\xA0LE"), "line 2, column PX",
         "not valid UTF-8"},
        {"an overlong UTF-8 form", kBom + kHeader + rowWith(2, "\xC0\xAF"), "line 2, column PX",
         "not valid UTF-8"},
        {"a line number after a multi-line cell",
         kHeader + rowWith(1, "\"a\nb\"") + rowWith(1, "\xD0\x96"), "line 4, column TX",
         "Windows-1256"},
        {"an empty file", "", "line 1", "the file is empty"},
    };
    // A register is in place first, so each refusal is measured against an existing folder, which
    // must be left as it was with nothing beside it.
    ASSERT_EQ(import(kHeader + kRow).status, 0);
    const auto before = snapshot(dir);
    for (const auto& c : cases) {
        ToolRun r = import(c.text);
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_NE(r.err.find(c.where + ": "), std::string::npos) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << c.what;
        EXPECT_EQ(snapshot(dir), before) << c.what;
        EXPECT_EQ(leftIn(root), (std::vector<std::string>{"data", "register.csv"}))
            << c.what << ": something was left beside the folder";
    }
}

TEST_F(Import, AFailureAtAnyStepOfWritingChangesNothing) {
    // The CSV is parsed once; the loop then drives writeRegisterFolder directly.
    data::ImportResult cells = data::readRegisterCsv(kHeader + rowWith(1, "new"));
    ASSERT_TRUE(cells.ok());
    // Each step is failed twice: once while writing a new register and once while writing over an
    // existing one.
    for (bool existing : {false, true}) {
        std::vector<std::string> steps = {"lock",     "create folder", "write GX",
                                          "write TX", "write CX",      "sync folder"};
#ifdef _WIN32
        // No exchange of two folders there: over a register, two renames.
        if (existing) {
            steps.insert(steps.end(), {"move old aside", "move new in"});
        } else {
            steps.push_back("put in place");
        }
#else
        // Elsewhere, a single step puts the new folder in place whether or not a register exists.
        steps.push_back("put in place");
#endif
        if (existing) {
            ASSERT_EQ(import(kHeader + kRow).status, 0);
        }
        // The CSV is removed so that root's snapshot covers only the register folders.
        fs::remove(csv);
        const auto before = snapshot(root);
        for (const auto& step : steps) {
            // The hook returns ENOSPC for the step named in this pass and zero for every other
            // step, so the write fails at exactly that step.
            files::ReplaceHooks hooks{[&](std::string_view s) { return s == step ? ENOSPC : 0; }};
            auto w = data::writeRegisterFolder(cells.cells, dir, hooks);
            ASSERT_FALSE(w.ok()) << step;
            // The message must carry the system's text for ENOSPC.
            EXPECT_NE(w.error().message.find("No space left on device"), std::string::npos)
                << step << ": " << w.error().message;
            EXPECT_EQ(snapshot(root), before) << step << (existing ? " over a register" : "");
        }
        // Without hooks the same write succeeds, so each failure above came only from the injected
        // error. The folder is then removed for the next pass.
        EXPECT_TRUE(data::writeRegisterFolder(cells.cells, dir).ok());
        EXPECT_EQ(load().cell(Column::TX, 1), "new");
        fs::remove_all(dir);
    }
}

TEST_F(Import, RefusesFoldersItWouldHaveToDamage) {
    struct Case {
        const char* what;
        // prepare puts something at the data folder's path before the import runs.
        void (*prepare)(const fs::path& dir);
        std::string says;
    };
    const Case cases[] = {
        {"a folder holding other files",
         [](const fs::path& d) {
             fs::create_directory(d);
             writeBytes(d / "GX", "old");
             writeBytes(d / "notes.txt", "mine");
         },
         "notes.txt (a file), which is not a register file"},
        {"a file in the folder's place", [](const fs::path& d) { writeBytes(d, "file"); },
         "is not a folder"},
#ifndef _WIN32  // making a link needs an administrator on Windows, and Wine cannot
        {"a link in the folder's place",
         [](const fs::path& d) {
             fs::create_directory(d.parent_path() / "elsewhere");
             fs::create_directory_symlink(d.parent_path() / "elsewhere", d);
         },
         "symbolic link"},
#endif
    };
    for (const auto& c : cases) {
        // Root is emptied between cases, so each case starts from only what prepare makes.
        for (const auto& e : fs::directory_iterator(root))
            fs::remove_all(e.path());
        c.prepare(dir);
        writeBytes(csv, kHeader + kRow);
        const auto before = snapshot(root);
        ToolRun r = runTool({"import", csv.string(), dir.string()});
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << "\n" << r.err;
        EXPECT_EQ(snapshot(root), before) << c.what;
    }
    // The register folder may be new, but its parent must already exist.
    ToolRun noParent = runTool({"import", csv.string(), (root / "a" / "b").string()});
    EXPECT_EQ(noParent.status, 1);
    EXPECT_NE(noParent.err.find("does not exist; create it first"), std::string::npos);
    // A CSV file that does not exist.
    ToolRun noCsv = runTool({"import", (root / "none.csv").string(), dir.string()});
    EXPECT_EQ(noCsv.status, 1);
    EXPECT_NE(noCsv.err.find("cannot read"), std::string::npos);
}

// Issue 20, point 10: import refuses every byte that check calls damage, naming the place.
TEST_F(Import, ControlCharactersAreRefusedAsCheckWouldCallThemDamage) {
    struct Case {
        const char* what;
        std::string cell;
        std::string says;
    };
    const Case cases[] = {
        {"NUL", std::string("a\0b", 3), "U+0000"},
        {"ESC", "a\x1B[31mred", "U+001B"},
        {"TAB", "a\tb", "U+0009"},
        {"a line break", "\"two\nlines\"", "U+000A"},
        {"CR LF", "\"two\r\nlines\"", "U+000D"},
        {"DEL", "a\x7F", "U+007F"},
    };
    ASSERT_EQ(import(kHeader + kRow).status, 0);
    const auto before = snapshot(dir);
    for (const auto& c : cases) {
        ToolRun r = import(kHeader + kRow + rowWith(1, c.cell));
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_NE(r.err.find("line 3, column TX: "), std::string::npos) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find("control character"), std::string::npos) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << "\n" << r.err;
        EXPECT_EQ(snapshot(dir), before) << c.what;
    }
}

// Point 9: an unknown column is quoted by a short prefix, however long the header line.
TEST_F(Import, AnUnknownColumnIsQuotedShort) {
    // The first column name is 1 << 20 = 1,048,576 bytes. The error quotes a short prefix, gives
    // the length, and stays under 1000 bytes in all.
    const std::string huge(1 << 20, 'x');
    ToolRun r = import(huge + ",GX,TX,PX,RX,PakX,COLX,LicTypeX,ID,UT,CX\n" + kRow);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line 1, column 1: unknown column \"xxxxxxxx"), std::string::npos);
    EXPECT_NE(r.err.find("(1048576 bytes)"), std::string::npos) << r.err.substr(0, 500);
    EXPECT_LT(r.err.size(), 1000u);
}

// Point 12: a file with no data lines would empty the register: only when asked.
TEST_F(Import, ARegisterIsEmptiedOnlyWhenAskedTo) {
    ASSERT_EQ(import(kHeader + kRow).status, 0);
    const auto before = snapshot(dir);
    // A header alone, a header with blank lines (one of them ending in CRLF), and a header behind
    // a byte-order mark: none has a data line.
    for (const std::string& text : {kHeader, kHeader + "\n\n\r\n", "\xEF\xBB\xBF" + kHeader}) {
        ToolRun r = import(text);
        EXPECT_EQ(r.status, 1) << ::testing::PrintToString(text);
        EXPECT_NE(r.err.find("no data lines"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--allow-empty"), std::string::npos) << r.err;
        EXPECT_EQ(snapshot(dir), before);
    }
    writeBytes(csv, kHeader);
    // With --allow-empty, the same header-only file empties the register.
    ToolRun r = runTool({"import", "--allow-empty", csv.string(), dir.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Wrote 0 rows"), std::string::npos) << r.out;
    EXPECT_EQ(load().productCount(), 0);
}

// Point 7: parsing stops at the 13,001st row, blank lines counted, in bounded memory.
TEST_F(Import, MemoryStaysBoundedWhateverTheInput) {
    ASSERT_EQ(import(kHeader + kRow).status, 0);
    // 48 MiB, written in kilobytes as 49,152.
    const long limitKb = 48L * 1024;
    struct Case {
        const char* what;
        std::string text;
        std::string says;
    };
    const Case cases[] = {
        {"a header and four million blank lines, then a line",
         kHeader + std::string(4'000'000, '\n') + kRow, "line 13002: more than 13000 data lines"},
        {"a header and four million blank lines", kHeader + std::string(4'000'000, '\n'),
         "no data lines"},
        {"a row of four million empty fields", kHeader + std::string(4'000'000, ',') + "\n",
         "line 2: the line has 4000001 fields"},
    };
    for (const auto& c : cases) {
        writeBytes(csv, c.text);
        ChildRun r = runToolInChild(root, {"import", csv.string(), dir.string()});
        ASSERT_TRUE(r.finished) << c.what;
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << "\n" << r.err;
        // Peak growth is compared only when the run could measure it.
        if (r.measured) {
            EXPECT_LT(r.peakGrowthKb, limitKb) << c.what;
        }
    }
    // A file larger than any register can be is refused before it is read.
    writeBytes(csv, kHeader);
    // Extended with zeros to 200 MiB, 209,715,200 bytes, past any register, so the refusal comes
    // from the size alone.
    fs::resize_file(csv, std::uintmax_t{200} << 20);
    ChildRun big = runToolInChild(root, {"import", csv.string(), dir.string()});
    ASSERT_TRUE(big.finished);
    EXPECT_EQ(big.status, 1);
    EXPECT_NE(big.err.find("larger than a register"), std::string::npos) << big.err;
    if (big.measured) {
        EXPECT_LT(big.peakGrowthKb, limitKb);
    }
}

// Point 8: a FIFO (or anything but a regular file) as the CSV is refused at once.
TEST_F(Import, AFifoAsTheCsvIsRefusedWithoutWaiting) {
#ifndef _WIN32  // no FIFOs there
    const fs::path fifo = root / "pipe.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading blocks until a writer appears, so an import that opened it would
    // not finish; the run's finished flag tells the two apart.
    ChildRun r = runToolInChild(root, {"import", fifo.string(), dir.string()}, 5);
    ASSERT_TRUE(r.finished) << "import waits on the FIFO";
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot read " + fifo.string() + ": not a regular file"),
              std::string::npos)
        << r.err;
    // The file is refused before anything is written, so the register folder is never created.
    EXPECT_FALSE(fs::exists(dir));
#endif
    // A folder given as the CSV is refused the same way, on every platform.
    ToolRun folder = runTool({"import", root.string(), dir.string()});
    EXPECT_EQ(folder.status, 1);
    EXPECT_NE(folder.err.find("not a regular file"), std::string::npos) << folder.err;
}

// Bad usage exits with status 2 and help with 0. The one case that depends on VADEM_HAVE_XLSX
// expects a different refusal in builds without workbooks.
TEST(DataToolUsage, HelpAndBadUsage) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string says;  // in standard output for help, in standard error otherwise
    };
    const Case cases[] = {
        {{}, 2, "no command given"},
        {{"frobnicate"}, 2, "unknown command \"frobnicate\""},
        {{"import", "a.csv", "b", "c"}, 2, "import needs FILE.csv and DIR"},
        {{"import"}, 2, "import needs FILE.csv and DIR"},
        {{"import", "--force", "a.csv", "b"}, 2, "unknown option --force"},
        {{"export", "a", "b"}, 2, "export needs one DIR"},
        {{"export", "--utf16", "dir"}, 2, "unknown option --utf16"},
        {{"check", "a", "b"}, 2, "check needs one DIR"},
        {{"--help"}, 0, "usage: vadem-data import [--allow-empty] [--encoding utf-8|windows-1256]"},
        {{"--help"}, 0, "vadem-data diff [--csv]"},
        {{"import", "--encoding", "latin1", "a.csv", "b"},
         2,
         "--encoding is utf-8 or windows-1256"},
        {{"export", "--bom", "--xlsx", "a.xlsx", "dir"},
         2,
         VADEM_HAVE_XLSX ? "--bom is for CSV" : "this build cannot write workbooks"},
        {{"export", "dir", "--xlsx"}, 2, "--xlsx needs a value"},
        {{"-h"}, 0, "vadem-data check [DIR]"},
        {{"import", "--help"}, 0, "never left half-written"},
        {{"import", "--help"}, 0, "--allow-empty"},
        {{"import", "--help"}, 0, "refuses to start while another import"},
        {{"export", "-h"}, 0, "--bom"},
        {{"check", "x", "--help"}, 0, "Exit status: 0 nothing but notes"},
    };
    for (const auto& c : cases) {
        ToolRun r = runTool(c.args);
        EXPECT_EQ(r.status, c.status) << ::testing::PrintToString(c.args);
        // Help text is looked for in standard output, and everything else in standard error.
        const std::string& where = c.status == 0 ? r.out : r.err;
        EXPECT_NE(where.find(c.says), std::string::npos) << ::testing::PrintToString(c.args) << "\n"
                                                         << where;
    }
}

// Given no folder, a command works on the register the program reads, and says which.
TEST(DataToolUsage, WithoutAFolderTheProgramsRegisterIsNamed) {
    // The folder the tool falls back to, as an absolute UTF-8 path.
    const std::string expected =
        pathToUtf8(fs::absolute(files::defaultToolRegister(files::registerPlaces())));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"check"}, std::vector<std::string>{"export"}}) {
        ToolRun r = runTool(args);
        // Status 2 would mean the missing folder was taken as bad usage; the command may still
        // fail for other reasons, such as a missing register.
        EXPECT_NE(r.status, 2) << r.err;
        EXPECT_NE(r.err.find("the register folder: " + expected), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace vadem::testing
