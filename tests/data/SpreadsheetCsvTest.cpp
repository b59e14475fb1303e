// CSV as spreadsheets save it: Windows-1256 or UTF-8, commas or semicolons, and the cells a
// spreadsheet damages on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "catalogue/Cp1256.h"
#include "catalogue/DrugTableLoader.h"
#include "data/RegisterCsv.h"

namespace vadem::testing {
namespace {

using data::CsvEncoding;

// The trade name of the Arabic cases; every cell read back is decoded from Windows-1256 before it
// is compared with this.
const std::string kArabic = "\xD8\xAF\xD9\x88\xD8\xA7\xD8\xA1";  // four letters in UTF-8

// A header and rows, the columns in the program's order, joined by `sep`.
std::string csvOf(char sep, const std::vector<std::vector<std::string>>& rows) {
    // Each column name takes `sep` before it except GX, so the header has no leading separator
    // while GX is first in kAllColumns. Rows are joined as given and never padded, so a row of two
    // cells makes a short line, and every line ends in CR LF.
    std::string out;
    for (Column c : kAllColumns)
        out += std::string(c == Column::GX ? "" : std::string(1, sep)) + std::string(columnName(c));
    out += "\r\n";
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i)
            out += (i ? std::string(1, sep) : "") + row[i];
        out += "\r\n";
    }
    return out;
}

// One product row: GX, TX, PX, ID as given, the rest plain.
std::vector<std::string> row(const std::string& gx, const std::string& tx, const std::string& px,
                             const std::string& id = "41491") {
    // Ten cells in the header's order, with ID eighth. The fixed cells are plain text, so any
    // problem a case expects comes from the cells it passes.
    return {gx, tx, px, "1995", "20", "", "Local", id, "tab", "ZENECA-UK"};
}

// Gives the Windows-1256 bytes of UTF-8 text, as a spreadsheet saving in that encoding would write
// them. Every caller here passes text that the encoding can hold.
std::string cp1256Of(const std::string& utf8) {
    return *cp1256::encode(utf8);
}

// Each case is read by readRegisterCsv under its given encoding. A case that names a problem must
// fail with that text in its first problem and keep no rows. Any other case must read one row
// whose trade name, encoding, detection flag and separator match.
TEST(SpreadsheetCsv, EncodingsAndSeparatorsAreReadAsSpreadsheetsSaveThem) {
    // The UTF-8 byte-order mark. When prepended, it fixes the encoding as UTF-8 even under Detect,
    // and it conflicts with Windows-1256 when that encoding is given.
    const std::string bom = "\xEF\xBB\xBF";
    // Built once, so the Windows-1256 cases share the same bytes for the trade name.
    const std::string arabic1256 = cp1256Of(kArabic);
    struct Case {
        const char* what;
        std::string text;
        CsvEncoding given;
        std::string problem;  // in the first problem's description; empty when it reads
        std::string tx;       // the trade name read, when it reads
        // These defaults describe a plain UTF-8 comma file: cases that list only what, text,
        // given, problem and tx expect them.
        CsvEncoding readAs = CsvEncoding::Utf8;
        // True only where Windows-1256 came from Detect. A UTF-8 read under Detect, or an encoding
        // that was given, expects false.
        bool detected = false;
        char separator = ',';
    };
    const Case cases[] = {
        {"UTF-8", csvOf(',', {row("g", kArabic, "15.50")}), CsvEncoding::Detect, "", kArabic},
        {"UTF-8 with a byte-order mark, semicolons and a decimal comma",
         bom + csvOf(';', {row("g", kArabic, "15,50")}), CsvEncoding::Detect, "", kArabic,
         CsvEncoding::Utf8, false, ';'},
        {"Windows-1256, detected", csvOf(',', {row("g", arabic1256, "15.50")}), CsvEncoding::Detect,
         "", kArabic, CsvEncoding::Windows1256, true},
        {"Windows-1256 with semicolons, detected", csvOf(';', {row("g", arabic1256, "15,50")}),
         CsvEncoding::Detect, "", kArabic, CsvEncoding::Windows1256, true, ';'},
        {"Windows-1256 given for a file of ASCII", csvOf(',', {row("g", "t", "1")}),
         CsvEncoding::Windows1256, "", "t", CsvEncoding::Windows1256},
        {"UTF-8 given for a Windows-1256 file", csvOf(',', {row("g", arabic1256, "1")}),
         CsvEncoding::Utf8, "line 2, column TX: the text is not valid UTF-8 (byte 1)"},
        {"a byte-order mark says UTF-8 whatever follows",
         bom + csvOf(',', {row("g", arabic1256, "1")}), CsvEncoding::Detect,
         "line 2, column TX: the text is not valid UTF-8"},
        {"a byte-order mark and Windows-1256 given", bom + csvOf(',', {row("g", "t", "1")}),
         CsvEncoding::Windows1256, "line 1: the file begins with the mark of UTF-8 text"},
        // One damaged byte in a UTF-8 file must not turn every Arabic cell into garbage.
        {"UTF-8 with a stray byte stays UTF-8",
         csvOf(',', {row(kArabic, kArabic, "1"), row(kArabic, kArabic, "2"),
                     row(kArabic, "x\xFF", "3")}),
         CsvEncoding::Detect, "line 4, column TX: the text is not valid UTF-8 (byte 2)"},
        // Mostly-Latin UTF-8 registers hold few multi-byte characters: a name typed in
        // Windows-1256, or two stray bytes, must not outvote them.
        {"a few \u00B5 and a name typed in Windows-1256",
         csvOf(',', {row("g", "Vit B12 500\u00B5g", "1"), row("g", "Folic 400\u00B5g", "2"),
                     row("g", "t", "3"),
                     row("g",
                         cp1256Of("\u062F\u0648\u0627\u0621 \u0634\u0631\u0627\u0628 "
                                  "\u0644\u0644\u0623\u0637\u0641\u0627\u0644"),
                         "4")}),
         CsvEncoding::Detect, "line 5, column TX: the text is not valid UTF-8 (byte 1)"},
        {"two \u00B5 and two stray bytes among 200 rows",
         [] {
             // Two hundred plain ASCII rows, so the few multi-byte cells below are a small
             // minority of the file.
             std::vector<std::vector<std::string>> rows(200, row("g", "t", "1"));
             // One of two rows carrying a well-formed UTF-8 character: the evidence for UTF-8 that
             // the stray bytes must not outvote.
             rows[10] = row("g", "Vit B12 500\u00B5g", "1");
             rows[20] = row("g", "t", "7\xA0");
             rows[30] = row("g", "D3 10\u00B5g", "1");
             rows[40] = row("g", "x\xA0y", "1");
             return csvOf(',', rows);
         }(),
         CsvEncoding::Detect, "line 22, column PX: the text is not valid UTF-8 (byte 2)"},
        {"a mostly-Latin Windows-1256 file, detected",
         csvOf(',', {row("g", cp1256Of("Caf\u00E9 500\u00B5g"), "1")}), CsvEncoding::Detect, "",
         "Caf\u00E9 500\u00B5g", CsvEncoding::Windows1256, true},
        // "\u0637\u060C" in Windows-1256 happens to be a well-formed UTF-8 character.
        {"Windows-1256 Arabic that holds a UTF-8 character by chance, detected",
         csvOf(',', {row("g", cp1256Of("\u0634\u0631\u064A\u0637\u060C 10"), "1")}),
         CsvEncoding::Detect, "", "\u0634\u0631\u064A\u0637\u060C 10", CsvEncoding::Windows1256,
         true},
        // What a spreadsheet saves as "Unicode Text" or "Text (Tab delimited)" is not CSV.
        {"UTF-16 text", [] {
             // The UTF-16 byte-order mark, followed by each ASCII character and then a zero byte:
             // the little-endian form.
             std::string utf16 = "\xFF\xFE";
             for (char ch : std::string("GX\tTX\tPX\r\n"))
                 utf16 += std::string(1, ch) + '\0';
             return utf16;
         }(),
         CsvEncoding::Detect, "line 1: the file is UTF-16 text"},
        {"tabs between the cells", "GX\tTX\tPX\tRX\tPakX\tCOLX\tLicTypeX\tID\tUT\tCX\r\n",
         CsvEncoding::Detect, "line 1: the cells are separated by tabs"},
        {"commas and semicolons in the header: commas",
         "GX;TX,PX,RX,PakX,COLX,LicTypeX,ID,UT,CX\r\n", CsvEncoding::Detect,
         "line 1, column 1: unknown column \"GX;TX\""},
        {"a row short of a semicolon says semicolon", csvOf(';', {{"a", "b"}}), CsvEncoding::Detect,
         "missing or extra semicolon"},
        {"a control byte in a Windows-1256 cell",
         csvOf(',', {row("g", "\"" + arabic1256 + "\t\"", "1")}), CsvEncoding::Windows1256,
         "line 2, column TX: the text holds a control character (U+0009, a tab) at character 5"},
        {"a Windows-1256 cell over 126 bytes",
         csvOf(',', {row(std::string(127, '\xC7'), "t", "1")}), CsvEncoding::Detect,
         "line 2, column GX: the text is 127 bytes in Windows-1256"},
    };
    for (const auto& c : cases) {
        data::ImportResult r = data::readRegisterCsv(c.text, 20, c.given);
        // A refused read keeps no rows, so no partial table reaches a caller. Only the first
        // problem is checked, and by substring, so the expected texts may stop before the end of
        // the description.
        if (!c.problem.empty()) {
            ASSERT_FALSE(r.ok()) << c.what;
            EXPECT_NE(r.problems[0].describe().find(c.problem), std::string::npos)
                << c.what << "\n"
                << r.problems[0].describe();
            EXPECT_EQ(r.cells.rows(), 0u) << c.what;
            continue;
        }
        // The streamed description is evaluated only when the assertion fails, so problems[0] is
        // reached only for a read that was refused.
        ASSERT_TRUE(r.ok()) << c.what << "\n" << r.problems[0].describe();
        EXPECT_EQ(r.encoding, c.readAs) << c.what;
        EXPECT_EQ(r.detected, c.detected) << c.what;
        EXPECT_EQ(r.separator, c.separator) << c.what;
        // Columns are indexed by the Column value. Each success case has one data row, so TX must
        // hold exactly one cell.
        const auto& tx = r.cells.columns[static_cast<std::size_t>(Column::TX)];
        ASSERT_EQ(tx.size(), 1u) << c.what;
        // Cells are held as Windows-1256 bytes whichever encoding the file used, so UTF-8 and
        // Windows-1256 inputs both decode back to the same expected UTF-8.
        EXPECT_EQ(cp1256::decode(tx[0]), c.tx) << c.what;
        // A misread separator, or a decimal comma taken as a separator, would shift the cells. The
        // ID in its place confirms the row was split as written.
        EXPECT_EQ(r.cells.columns[static_cast<std::size_t>(Column::ID)][0], "41491") << c.what;
    }
}

// spreadsheetForm names the damage a spreadsheet did to a cell, or returns null when the cell
// stands as the register's text. EXPECT_STREQ compares by content and treats two null pointers as
// equal, so the null cases need no special handling.
TEST(SpreadsheetCsv, TheFormsSpreadsheetsGiveIdsAndPrices) {
    // Expected descriptions are compared by content, so each string must match what
    // spreadsheetForm returns word for word.
    const char* const sci = "a number in scientific notation";
    const char* const date = "a date";
    const char* const comma = "a price with a decimal comma";
    const char* const commaOrThousands = "a price with a decimal comma or a thousands separator";
    const char* const thousands = "a price with a thousands separator";
    struct Case {
        std::string cell;
        Column column;
        const char* form;
        // The file's separator decides whether a comma inside a price can be a decimal comma:
        // "15,50" is flagged with ';' and left alone with ','.
        char separator = ',';
    };
    // The column matters as much as the text: "1.23E+05" is flagged in ID and PX but not in TX,
    // and "Dec-05" is flagged in ID but not in RX.
    const Case cases[] = {
        {"1.23E+05", Column::ID, sci},
        {"1.23E+05", Column::PX, sci},
        {"-4.5e-10", Column::PX, sci},
        {"1E+012", Column::ID, sci},
        {"12E3", Column::ID, nullptr},    // no sign: a code, not what a spreadsheet writes
        {"1.2E+5", Column::ID, nullptr},  // a spreadsheet writes two exponent digits at least
        {"1.23E+", Column::PX, nullptr},
        {"E+05", Column::PX, nullptr},
        {"Dec-05", Column::ID, date},
        {"5-dec", Column::ID, date},
        {"05-Dec-2005", Column::PX, date},
        {"5 September 2005", Column::PX, date},
        {"May", Column::ID, nullptr},
        {"Dec-Jan", Column::ID, nullptr},
        {"Decaf-05", Column::ID, nullptr},
        {"01.05.2026", Column::PX, date},
        {"1/5/26", Column::PX, date},
        {"2026-05-01", Column::PX, date},
        {"12/1/2005", Column::ID, nullptr},  // ids of three numbers exist
        {"12/2005", Column::ID, nullptr},
        {"15.00", Column::PX, nullptr},
        {"1.5", Column::PX, nullptr},
        {"14 L.E", Column::PX, nullptr},
        {"", Column::PX, nullptr},
        {"Dec-05", Column::RX, nullptr},  // a date is what RX holds
        {"1.23E+05", Column::TX, nullptr},
        {"15,50", Column::PX, comma, ';'},
        {"7,5", Column::PX, comma, ';'},
        {"15,50", Column::PX, nullptr},  // a comma file quotes it: the register's own text
        {"15,50", Column::ID, nullptr, ';'},
        // What spreadsheets in French, German or Arabic write, in the semicolon files of
        // those locales: the program would read 7, 12, 0, 1.
        {"1,23457E+11", Column::ID, sci, ';'},
        {"1,5E+03", Column::PX, sci, ';'},
        {"7,125", Column::PX, commaOrThousands, ';'},
        {"12,350", Column::PX, commaOrThousands, ';'},
        {"0,875", Column::PX, commaOrThousands, ';'},
        {"1.234,50", Column::PX, thousands, ';'},
        {"1 234,50", Column::PX, thousands, ';'},
        {"1\u00A0234", Column::PX, thousands, ';'},
        {"1.234.567", Column::PX, thousands, ';'},
        {"1.234", Column::PX, nullptr, ';'},  // a price of three decimals (dinars) as it stands
        {"12,3456", Column::PX, nullptr, ';'},
        {"d\u00E9c.-05", Column::ID, date},
        {"janv.-07", Column::ID, date},
        {"05-d\u00E9c.-2005", Column::ID, date},
        {"f\u00E9vr.-08", Column::ID, date},
        {"Dez 05", Column::ID, date},
        {"05. Okt 2005", Column::PX, date},
        {"\u062F\u064A\u0633\u0645\u0628\u0631-05", Column::ID, date},
        {"05-\u0623\u0643\u062A\u0648\u0628\u0631-2005", Column::ID, date},
        {"\u0643\u0627\u0646\u0648\u0646 \u0627\u0644\u0623\u0648\u0644 05", Column::ID, date},
        {"Mai", Column::ID, nullptr},
        {"Dezimal-05", Column::ID, nullptr},
    };
    for (const auto& c : cases) {
        // Cells are encoded to Windows-1256 first, the form in which read cells are held, so the
        // non-ASCII month names are matched as a read file would give them.
        const char* form = data::spreadsheetForm(cp1256Of(c.cell), c.column, c.separator);
        EXPECT_STREQ(form, c.form) << c.cell << " in " << columnName(c.column);
    }
}

// A damaged form is refused only when the same column also holds cells of another form. A column
// that is all dates, or all decimal commas in a semicolon file, is taken as written, and empty
// cells count as no form at all.
TEST(SpreadsheetCsv, DamageIsRefusedOnlyWhereTheColumnShowsIt) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> rows;
        std::vector<std::string> problems;  // each in its problem's description, in order
        char separator = ',';
    };
    const Case cases[] = {
        {"ids turned into dates beside plain ids",
         {row("g", "a", "1", "41491"), row("g", "b", "2", "Dec-05"), row("g", "c", "3", "12/2005")},
         {"line 3, column ID: \"Dec-05\" is a date that a spreadsheet made of the cell, not text "
          "of the register (other cells of the column, such as \"41491\" on line 2"}},
        {"a price in scientific notation and one turned into a date",
         {row("g", "a", "15.00"), row("g", "b", "1.23E+05"), row("g", "c", "01.05.2026")},
         {"line 3, column PX: \"1.23E+05\" is a number in scientific notation",
          "line 4, column PX: \"01.05.2026\" is a date"}},
        {"a column wholly of one form is the register's own",
         {row("g", "a", "1", "Dec-05"), row("g", "b", "2", "Jan-06")},
         {}},
        {"empty cells show nothing", {row("g", "a", "", "1.23E+05"), row("g", "b", "", "")}, {}},
        {"a decimal comma beside the register's decimal point, in a semicolon file",
         {row("g", "a", "15.50"), row("g", "b", "7,25")},
         {"line 3, column PX: \"7,25\" is a price with a decimal comma"},
         ';'},
        {"a semicolon file from a French spreadsheet",
         {row("g", "a", "15.50", "41491"), row("g", "b", "7,125", cp1256Of("d\u00E9c.-05")),
          row("g", "c", "1.234,50", "1,23457E+11")},
         {"line 3, column ID: \"d\u00E9c.-05\" is a date",
          "line 4, column ID: \"1,23457E+11\" is a number in scientific notation",
          "line 3, column PX: \"7,125\" is a price with a decimal comma or a thousands separator",
          "line 4, column PX: \"1.234,50\" is a price with a thousands separator"},
         ';'},
        {"a semicolon file whose every price has a comma is the register's own",
         {row("g", "a", "15,50"), row("g", "b", "7,25")},
         {},
         ';'},
        {"dates are what RX holds",
         {row("g", "a", "1"), {"g", "b", "2", "Dec-05", "20", "", "L", "41491", "tab", "Z"}},
         {}},
    };
    for (const auto& c : cases) {
        // The other arguments of readRegisterCsv take their defaults. The text is comma-separated
        // unless the case gives ';'.
        data::ImportResult r = data::readRegisterCsv(csvOf(c.separator, c.rows));
        // The counts must match first, so problems[i] below stays in range.
        ASSERT_EQ(r.problems.size(), c.problems.size()) << c.what;
        for (std::size_t i = 0; i < c.problems.size(); ++i) {
            EXPECT_NE(r.problems[i].describe().find(c.problems[i]), std::string::npos)
                << c.what << "\n"
                << r.problems[i].describe();
        }
        // Said once for all, with the way to avoid it.
        EXPECT_EQ(r.advice.empty(), c.problems.empty()) << c.what;
        if (!r.advice.empty()) {
            EXPECT_NE(r.advice.find("every column set to Text"), std::string::npos) << r.advice;
        }
    }
}

// Runs the tool in-process against files in the scratch folder `root`, which is removed after each
// test.
class SpreadsheetImport : public TempFolderTest {};

TEST_F(SpreadsheetImport, TheToolSaysHowItReadTheFileAndWritesOnlyWhatItReadExactly) {
    const fs::path csv = root / "register.csv";
    const fs::path dir = root / "data";
    // A Windows-1256 trade name and a decimal-comma price, in a file separated by semicolons.
    writeBytes(csv, csvOf(';', {row("g", cp1256Of(kArabic), "15,50")}));
    ToolRun r = runTool({"import", csv.string(), dir.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Wrote 1 row from"), std::string::npos) << r.out;
    // The tool reports on stderr how it read the file: the encoding, why it chose it, and the
    // separator.
    EXPECT_NE(r.err.find("read as Windows-1256 text, since it is not UTF-8, cells separated by "
                         "semicolons"),
              std::string::npos)
        << r.err;
    DrugTable t;
    ASSERT_TRUE(loadDrugTable(dir, t).ok());
    EXPECT_EQ(t.cell(Column::TX, 1), kArabic);
    // The price keeps its decimal comma. It is the column's only price, so its form is the
    // register's own and it is written unchanged.
    EXPECT_EQ(t.cell(Column::PX, 1), "15,50");

    // Refused: damaged ids, or Windows-1256 bytes read as UTF-8. The register stays.
    const Snapshot before = snapshot(root);
    struct Refusal {
        std::vector<std::string> options;
        std::string text, says;
    };
    // The first refusal is a damaged id beside the plain "7"; the second forces UTF-8 on
    // Windows-1256 bytes. Both messages name register.csv and the line.
    const Refusal refusals[] = {
        {{},
         csvOf(',', {row("g", "a", "1", "7"), row("g", "b", "1", "1.23E+05")}),
         "register.csv: line 3, column ID: \"1.23E+05\""},
        {{"--encoding", "utf-8"},
         csvOf(',', {row("g", cp1256Of(kArabic), "1")}),
         "register.csv: line 2, column TX: the text is not valid UTF-8"},
    };
    for (const auto& f : refusals) {
        // Each refusal overwrites register.csv, which is why that entry is erased from both
        // snapshots before they are compared.
        writeBytes(csv, f.text);
        std::vector<std::string> args = {"import"};
        args.insert(args.end(), f.options.begin(), f.options.end());
        // Options go before the two paths.
        args.insert(args.end(), {csv.string(), dir.string()});
        ToolRun no = runTool(args);
        EXPECT_EQ(no.status, 1) << f.says;
        EXPECT_NE(no.err.find(f.says), std::string::npos) << no.err;
        // A refusal must exit with status 1 and say that nothing was written, not only print the
        // problem.
        EXPECT_NE(no.err.find("nothing was written"), std::string::npos) << no.err;
        Snapshot now = snapshot(root);
        now.erase("register.csv");
        Snapshot was = before;
        was.erase("register.csv");
        EXPECT_EQ(now, was) << f.says;
    }
}

}  // namespace
}  // namespace vadem::testing
