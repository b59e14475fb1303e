/*
 * Drives the data tool's export and check commands end to end, against register folders that its
 * import command builds in a fresh temporary folder for each test. Each test imports CSV text
 * through importInto, runs the tool, and compares its exit status, its output or error text, and
 * the files it leaves, often through snapshots taken before and after. Export tests cover the CSV
 * layout, writing or refusing a workbook, and round trips back through import. Check tests damage
 * a folder's column files byte by byte and match each finding, by kind and file, against the
 * tool's printed lines.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "catalogue/CompanyList.h"
#include "catalogue/Cp1256.h"
#include "catalogue/DrugTableLoader.h"
#include "catalogue/RecordFile.h"
#include "data/Csv.h"
#include "data/DataTool.h"
#include "data/RegisterCheck.h"
#include "data/RegisterCsv.h"

namespace vadem::testing {
namespace {

// The sample register CSV in the source tree; once imported, it should equal the folder at
// kBuiltSample.
const fs::path kSampleCsv = fs::path(VADEM_SOURCE_DIR) / "resources" / "sample-register.csv";
// The folder the build's sample_data target writes, one level above the tool's binary folder.
const fs::path kBuiltSample = fs::path(VADEM_BIN_DIR).parent_path() / "data";

// Fixture over TempFolderTest, whose root is the per-test folder that every path here sits under.
class ExportCheck : public TempFolderTest {
protected:
    // Writes the CSV as in.csv under root, which is why later listings of root include that name.
    // The ASSERT only returns from this helper, so a failed import is reported but the calling
    // test goes on.
    void importInto(const fs::path& dir, const std::string& csvText) {
        const fs::path csv = root / "in.csv";
        writeBytes(csv, csvText);
        ToolRun r = runTool({"import", csv.string(), dir.string()});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    // A snapshot of a folder's files, used to compare two registers, or one folder before and
    // after.
    Snapshot files(const fs::path& dir) { return snapshot(dir); }
};

// Export keeps rows up to the last one holding any text. Row 2 is empty but stays because row 3
// holds " box", and rows 4 and 5 are dropped. Columns come out in the program's order with GX
// first, though the input put TX first. Lines end in CRLF, and cells with a comma or a leading
// space are quoted.
TEST_F(ExportCheck, ExportWritesRowsUpToTheLastOneWithAnyText) {
    importInto(root / "data",
               "TX,GX,PX,RX,PakX,COLX,LicTypeX,ID,UT,CX\n"
               "\"Alpha, 10 tab\",alpha,7,1995,20,,Local,1,tab,ZENECA-UK\n"
               ",,,,,,,,,\n"
               ",,,,,,,,\" box\",\n"
               ",,,,,,,,,\n"
               ",,,,,,,,,\n");
    ToolRun r = runTool({"export", (root / "data").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "GX,TX,PX,RX,PakX,COLX,LicTypeX,ID,UT,CX\r\n"
              "alpha,\"Alpha, 10 tab\",7,1995,20,,Local,1,tab,ZENECA-UK\r\n"
              ",,,,,,,,,\r\n"
              ",,,,,,,,\" box\",\r\n");
    // The --bom option adds only the UTF-8 byte-order mark ahead of the same bytes.
    ToolRun bom = runTool({"export", "--bom", (root / "data").string()});
    EXPECT_EQ(bom.out, "\xEF\xBB\xBF" + r.out);
    // A folder that does not exist is reported through its first column, GX, as missing, with exit
    // status 1.
    ToolRun empty = runTool({"export", (root / "nowhere").string()});
    EXPECT_EQ(empty.status, 1);
    EXPECT_NE(empty.err.find("GX: missing"), std::string::npos) << empty.err;
}

#if VADEM_HAVE_XLSX
// What the workbook holds is read back by tests/data/workbook_read_back.py; here, what the
// command says and leaves when it cannot write one.
TEST_F(ExportCheck, AWorkbookIsWrittenWholeOrNotAtAll) {
    // One data row, so the report is expected in the singular, "1 row".
    importInto(root / "data", "TX,GX,PX,RX,PakX,COLX,LicTypeX,ID,UT,CX\nt,g,7,,,,,1,,\n");
    const fs::path book = root / "register.xlsx";
    ToolRun r = runTool({"export", "--xlsx", book.string(), (root / "data").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Wrote 1 row from"), std::string::npos) << r.out;
    EXPECT_EQ(readBytes(book).substr(0, 2), "PK");  // a workbook is a zip archive
    // Only the imported folder, the CSV and the workbook remain; nothing else is left beside the
    // workbook.
    EXPECT_EQ(leftIn(root), (std::vector<std::string>{"data", "in.csv", "register.xlsx"}));

    // The parent folder does not exist, so the write fails; the listing must stay exactly as
    // before, with the earlier workbook kept.
    const fs::path nowhere = root / "no-such-folder" / "register.xlsx";
    ToolRun no = runTool({"export", "--xlsx", nowhere.string(), (root / "data").string()});
    EXPECT_EQ(no.status, 1);
    EXPECT_NE(no.err.find("cannot write " + nowhere.string()), std::string::npos) << no.err;
    EXPECT_EQ(leftIn(root), (std::vector<std::string>{"data", "in.csv", "register.xlsx"}));
}

#ifndef _WIN32
// The workbook replaces a regular file or takes a new name, and nothing else: not a file of
// the user's that happens to bear the name of its draft, not a device, a FIFO, a folder, nor
// a link (whose target would be left as it was, and the link lost).
TEST_F(ExportCheck, AWorkbookReplacesOnlyARegularFile) {
    importInto(root / "data", "TX,GX,PX,RX,PakX,COLX,LicTypeX,ID,UT,CX\nt,g,7,,,,,1,,\n");
    const fs::path book = root / "register.xlsx";
    // A file of the user's sits under the draft's name, and an older workbook under the target
    // name. The older workbook is replaced, and the user's file is left byte for byte.
    writeBytes(root / "register.xlsx.partial", "the user's own");
    writeBytes(book, "an older workbook");
    ToolRun r = runTool({"export", "--xlsx", book.string(), (root / "data").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readBytes(book).substr(0, 2), "PK");
    EXPECT_EQ(readBytes(root / "register.xlsx.partial"), "the user's own");
    EXPECT_EQ(leftIn(root), (std::vector<std::string>{"data", "in.csv", "register.xlsx",
                                                      "register.xlsx.partial"}));

    // Four targets that are not regular files: a symbolic link to a kept file, a folder, a FIFO
    // and a character device.
    writeBytes(root / "target.xlsx", "kept");
    fs::create_symlink(root / "target.xlsx", root / "link.xlsx");
    fs::create_directory(root / "folder.xlsx");
    ASSERT_EQ(::mkfifo((root / "fifo.xlsx").c_str(), 0600), 0);
    // Making a device node usually needs privilege, so the device case is added only when mknod
    // succeeded.
    const bool device = ::mknod((root / "null.xlsx").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    struct Case {
        const char* name;
        std::string says;
    };
    std::vector<Case> cases = {
        {"link.xlsx", "is a symbolic link"},
        {"folder.xlsx", "is a folder"},
        {"fifo.xlsx", "is a FIFO"},
    };
    if (device) cases.push_back({"null.xlsx", "is a device"});
    // Each refusal must leave root exactly as this snapshot finds it, and the link must still be a
    // link rather than a file put in its place.
    const Snapshot before = snapshot(root);
    for (const auto& c : cases) {
        ToolRun no =
            runTool({"export", "--xlsx", (root / c.name).string(), (root / "data").string()});
        EXPECT_EQ(no.status, 1) << c.name;
        EXPECT_NE(no.err.find((root / c.name).string() + " " + c.says), std::string::npos)
            << no.err;
        // "Success" is the text strerror gives for an errno of zero; the message must not end with
        // a system error that never happened.
        EXPECT_EQ(no.err.find("Success"), std::string::npos) << no.err;
    }
    EXPECT_EQ(snapshot(root), before);
    EXPECT_TRUE(fs::is_symlink(root / "link.xlsx"));
}

// A full disk: the tool's one message, not the workbook library's own lines before it, and
// nothing left behind.
TEST_F(ExportCheck, AWorkbookThatCannotBeWrittenSaysSoOnce) {
    importInto(root / "data", "TX,GX,PX,RX,PakX,COLX,LicTypeX,ID,UT,CX\nt,g,7,,,,,1,,\n");
    const fs::path book = root / "register.xlsx";
    const fs::path stderrFile = root / "stderr.txt";
    // The child gets its own standard error and file size limit, so neither reaches this process.
    ChildRun run = runInChild(root, [&] {
        // Files may not grow past 1 KB: every write beyond fails as on a full disk.
        const int fd = ::open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
        ::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits of 1024 bytes. With SIGXFSZ ignored, a write past the limit fails
        // with EFBIG instead of killing the child.
        struct rlimit limit {
            1024, 1024
        };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The tool's own error text comes back in t.err, while anything written straight to
        // descriptor 2 lands in stderrFile.
        ToolRun t = runTool({"export", "--xlsx", book.string(), (root / "data").string()});
        return ChildResult{t.status, t.out, t.err};
    });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write " + book.string()), std::string::npos) << run.err;
    // An empty stderrFile means no lines from the workbook library reached standard error beside
    // the tool's one message.
    EXPECT_EQ(readBytes(stderrFile), "");
    // Removed so that the listing below shows only what the tool left, which must be no partial
    // workbook.
    fs::remove(stderrFile);
    EXPECT_EQ(leftIn(root), (std::vector<std::string>{"data", "in.csv"}));
}
#endif
#endif

// Each cell goes into GX, with TX set to x so no row is empty. The CSV is imported, exported and
// imported again into a second folder, and the two folders must match byte for byte and cell for
// cell.
TEST_F(ExportCheck, TextsThatNeedCareSurviveExportAndImport) {
    // (Tabs and line breaks are control characters, which a register does not hold.)
    std::vector<std::string> cells = {"a,b",   "say \"hi\"",  "two  spaces", "back\\slash",
                                      " lead", "trail ",      "'single'",    "\xD8\xAF",
                                      "",      "\xE2\x82\xAC"};
    // Every printable Windows-1256 character, in cells of at most 126 bytes.
    std::string every;
    // Bytes 0x20 to 0xFF without 0x7F make 223 characters. Split into cells of 100, 100 and 23,
    // they join the ten cells above for 13 rows.
    for (int b = 0x20; b < 0x100; ++b) {
        if (b != 0x7F) every += static_cast<char>(b);
    }
    for (std::size_t at = 0; at < every.size(); at += 100) {
        // decode turns each Windows-1256 chunk into UTF-8, the form that the CSV and the table
        // hold.
        cells.push_back(cp1256::decode(every.substr(at, 100)));
    }
    std::string csv = "GX,TX,PX,RX,PakX,COLX,LicTypeX,ID,UT,CX\n";
    for (const auto& c : cells)
        csv += data::csv::quote(c) + ",x,,,,,,,,\n";
    const fs::path a = root / "a", b = root / "b";
    importInto(a, csv);
    ToolRun exported = runTool({"export", a.string()});
    ASSERT_EQ(exported.status, 0);
    importInto(b, exported.out);
    EXPECT_EQ(files(a), files(b));
    DrugTable t;
    ASSERT_TRUE(loadDrugTable(b, t).ok());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Data line i of the CSV is row i + 1 of the table.
        EXPECT_EQ(t.cell(Column::GX, static_cast<int>(i + 1)), cells[i]) << i;
    }
}

// Imports the sample, exports it and imports the export. Every cell of every column across all
// kRowCount rows must agree, and the two folders must hold equal files.
TEST_F(ExportCheck, TheSampleRegisterRoundTripsCellForCell) {
    const fs::path a = root / "a", b = root / "b";
    importInto(a, readBytes(kSampleCsv));
    // The build's sample_data target wrote the same files.
    EXPECT_EQ(files(a), files(kBuiltSample)) << "build the sample_data target";
    ToolRun exported = runTool({"export", a.string()});
    ASSERT_EQ(exported.status, 0);
    importInto(b, exported.out);
    DrugTable ta, tb;
    ASSERT_TRUE(loadDrugTable(a, ta).ok());
    ASSERT_TRUE(loadDrugTable(b, tb).ok());
    int differing = 0;
    for (Column c : kAllColumns) {
        for (int r = 1; r <= kRowCount; ++r)
            differing += ta.cell(c, r) != tb.cell(c, r);
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(files(a), files(b));
    // The export holds exactly the CSV's data lines, in the program's column order.
    data::csv::Parsed original = data::csv::parse(readBytes(kSampleCsv));
    data::csv::Parsed back = data::csv::parse(exported.out);
    ASSERT_TRUE(original.ok && back.ok);
    // Both parses count the header line too, so equal sizes mean the export has as many data lines
    // as the sample.
    EXPECT_EQ(back.records.size(), original.records.size());
    // Keeps a nearly empty sample from letting the round trip pass trivially.
    EXPECT_GT(ta.productCount(), 11000);
}

// Damage of every kind the check knows, each in its own file.
TEST_F(ExportCheck, CheckReportsEachDamagePerFileAndAcrossFiles) {
    // Rows 1 and 2 share the trade name "Alpha tab", and row 2's company is on no list. These give
    // the two findings that span files: the note and the unknown company.
    const fs::path dir = root / "data";
    importInto(dir,
               "GX,TX,PX,RX,PakX,COLX,LicTypeX,ID,UT,CX\n"
               "g,Alpha tab,7,1995,20,,Local,1,tab,ZENECA-UK\n"
               "g,Alpha tab,7,1995,20,,Local,2,tab,NOBODY LTD-NOWHERE\n"
               "g,Beta tab,7,1995,20,,Local,3,tab,WYETH-GERMANY\n");
    {
        // The program offers a register's own companies: none is unknown to its list. Checked
        // against the sample's designed list, one is.
        ToolRun clean = runTool({"check", dir.string()});
        EXPECT_EQ(clean.status, 0) << clean.out;
        // Against companyNames() there are two findings, the shared trade name and the unknown
        // company, the latter at index 1.
        data::CheckReport designed = data::checkRegisterFolder(dir, companyNames());
        ASSERT_EQ(designed.findings.size(), 2u) << designed.describe();
        EXPECT_EQ(designed.findings[1].text,
                  "company \"NOBODY LTD-NOWHERE\" (row 2) is not in the program's company list, "
                  "so it cannot be chosen there");
    }
    // Each step below damages one file in one way, so every finding can be matched to its file.
    fs::remove(dir / "PX");
    fs::remove(dir / "UT");
    fs::create_directory(dir / "UT");
    std::string gx = readBytes(dir / "GX");
    // Records are 128 bytes, so row 5 starts at 4 × 128 = 512. Its first two bytes, a
    // little-endian length, become 0x012C, which is 300 and above the 126-byte limit.
    const std::size_t row5 = std::size_t{4} * 128;
    gx[row5] = '\x2C', gx[row5 + 1] = '\x01';  // row 5: length 300
    writeBytes(dir / "GX", gx);
    // Fifty bytes are not one whole record: one record is counted instead of 13000, and the file
    // ends inside it at 50 of its 128 bytes.
    writeBytes(dir / "RX", readBytes(dir / "RX").substr(0, 50));  // one partial record
    std::string id = readBytes(dir / "ID");
    // Byte 2 of row 2's record is the first byte of its text, just after the two length bytes.
    id[128 + 2] = '\x07';  // row 2's text "2" becomes a bell
    writeBytes(dir / "ID", id);
    // One extra record of zeros makes 13001 records.
    writeBytes(dir / "LicTypeX", readBytes(dir / "LicTypeX") + std::string(128, '\0'));

    using Kind = data::CheckFinding::Kind;
    data::CheckReport report = data::checkRegisterFolder(dir, companyNames());
    // Only kind and file are compared; the two findings that span files have an empty file name.
    std::set<std::pair<Kind, std::string>> found;
    for (const auto& f : report.findings)
        found.insert({f.kind, f.file});
    const std::set<std::pair<Kind, std::string>> expected = {
        {Kind::Missing, "PX"},           {Kind::Unreadable, "UT"},    {Kind::OverLong, "GX"},
        {Kind::RecordCount, "RX"},       {Kind::PartialRecord, "RX"}, {Kind::ControlBytes, "ID"},
        {Kind::RecordCount, "LicTypeX"}, {Kind::SharedTradeName, ""}, {Kind::UnknownCompany, ""},
    };
    EXPECT_EQ(found, expected);
    EXPECT_FALSE(report.clean());

    ToolRun r = runTool({"check", dir.string()});
    EXPECT_EQ(r.status, 1);
    // The tool checks against the register's own companies, so it does not report the unknown
    // company. Of the nine findings above, that one and the note drop out, leaving seven problems.
    for (const char* line : {
             "PX: the file is missing",
             "GX: length fields above 126 in 1 record (row 5)",
             "RX: 1 record instead of 13000",
             "RX: the file ends inside record 1 (50 of its 128 bytes)",
             "ID: control bytes",
             "LicTypeX: 13001 records instead of 13000",
             // One sentence, split for width.
             // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
             "note: trade name \"Alpha tab\" is on rows 1, 2; the program lists each, and "
             "selecting one shows that row",
             "UT: unreadable (not a regular file)",
             "7 problems found; 1 note.",
         }) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }
}

TEST_F(ExportCheck, SharedTradeNamesAloneAreNotesAndTheSampleHasNothingElse) {
    // The same trade name on two rows with the same company gives a note and nothing else, and
    // notes alone keep the exit status at 0.
    const fs::path dir = root / "data";
    importInto(dir,
               "GX,TX,PX,RX,PakX,COLX,LicTypeX,ID,UT,CX\n"
               "g,Alpha tab,7,1995,20,,Local,1,tab,ZENECA-UK\n"
               "g,Alpha tab,7,1995,20,,Local,2,tab,ZENECA-UK\n");
    ToolRun r = runTool({"check", dir.string()});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("No problems found; 1 note."), std::string::npos) << r.out;

    // The sample's shared trade names, counted from the CSV itself.
    data::csv::Parsed csv = data::csv::parse(readBytes(kSampleCsv));
    ASSERT_TRUE(csv.ok);
    const auto& header = csv.records.at(0).fields;
    // The index of the TX column in the header. If TX were absent it would equal the header's
    // size, and the at below would throw.
    const auto txField = std::find(header.begin(), header.end(), "TX") - header.begin();
    std::map<std::string, int> count;
    for (std::size_t i = 1; i < csv.records.size(); ++i) {
        const std::string& tx = csv.records[i].fields.at(txField);
        // Empty trade names are not counted, so blank rows make no shared name.
        if (!tx.empty()) ++count[tx];
    }
    std::set<std::string> shared;
    for (const auto& [tx, n] : count) {
        if (n > 1) shared.insert("trade name \"" + tx + "\"");
    }
    ASSERT_GE(shared.size(), 5u) << "the sample should show shared trade names";

    // The built sample must be clean. Its findings, cut before " is on rows", must be exactly the
    // shared trade names counted from the CSV, so it holds no other kind of finding.
    data::CheckReport report = data::checkRegisterFolder(kBuiltSample);
    EXPECT_TRUE(report.clean()) << report.describe();
    std::set<std::string> noted;
    for (const auto& f : report.findings)
        noted.insert(f.text.substr(0, f.text.find(" is on rows")));
    EXPECT_EQ(noted, shared);
}

// On the sample the program offers its designed company list: a company edited into the
// sample is one the list cannot choose.
TEST_F(ExportCheck, ACompanyTheSamplesListLacksIsAProblem) {
    DrugTable sample;
    ASSERT_TRUE(loadDrugTable(kBuiltSample, sample).ok());
    // Row 2's company is replaced with one outside the designed list, and registerCsv turns the
    // table back into CSV for import.
    sample.setCell(Column::CX, 2, "NOBODY LTD-NOWHERE");
    const fs::path dir = root / "data";
    importInto(dir, data::registerCsv(sample));
    ToolRun r = runTool({"check", dir.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("company \"NOBODY LTD-NOWHERE\" (row 2) is not in the program's "
                         "company list"),
              std::string::npos)
        << r.out;
}

}  // namespace
}  // namespace vadem::testing
