// Workbooks read directly: as the tool's own export writes them, as spreadsheet programs
// write them (shared and inline strings, numbers with formats, dates), and damaged ones.
#include <gtest/gtest.h>

#if VADEM_HAVE_XLSX_READ

#include <zip.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "TempFolder.h"
#include "catalogue/DrugTableLoader.h"
#include "data/WorkbookReader.h"

namespace vadem::testing {
namespace {

using Parts = std::vector<std::pair<std::string, std::string>>;

// A zip of `parts`, written with libzip as a spreadsheet program writes its workbooks.
void writeZip(const fs::path& file, const Parts& parts) {
    // Creates or empties the file, then adds each part under its name, flagged as UTF-8. ASSERT
    // macros are allowed here because the function returns void.
    int error = 0;
    zip_t* zip = zip_open(file.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, text] : parts) {
        // With freep 0, libzip neither takes nor frees the text. It reads from `text` in place
        // when zip_close writes the archive, so `parts` must outlive that call.
        zip_source_t* s = zip_source_buffer(zip, text.data(), text.size(), 0);
        ASSERT_NE(s, nullptr);
        ASSERT_GE(zip_file_add(zip, name.c_str(), s, ZIP_FL_ENC_UTF_8), 0);
    }
    // zip_close writes the archive and frees `zip`; a nonzero result means the file was not
    // written.
    ASSERT_EQ(zip_close(zip), 0);
}

// The SpreadsheetML main namespace, declared by the workbook, sheet, style and shared-string
// roots, and the relationships namespace used for r:id and relationship types.
const std::string kNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A workbook of one or more sheets (name, sheetData XML), with the styles and shared strings
// given; the parts where a spreadsheet program puts them. The sheets numbered in `hidden`
// (from 0) are hidden.
Parts workbook(const std::vector<std::pair<std::string, std::string>>& sheets,
               const std::string& styles, const std::vector<std::string>& shared,
               bool date1904 = false, const std::vector<std::size_t>& hidden = {}) {
    // workbook.xml lists each sheet with sheetId and r:id both equal to i + 1. It sets date1904
    // only when asked, so serials in these workbooks use the 1900 date system by default.
    std::string book =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<workbook xmlns=\"" + kNs +
        "\" xmlns:r=\"" + kRelNs + "\"><workbookPr" + (date1904 ? " date1904=\"1\"" : "") +
        "/><sheets>";
    std::string rels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
        "relationships\">";
    // Sheet parts are added first, so parts[0] is the first sheet's part whenever that sheet has
    // XML; the document-type case below relies on this.
    Parts parts;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        // `hidden` counts sheets from 0 while names and ids count from 1, so hidden {0} hides
        // sheet1.
        const bool isHidden = std::find(hidden.begin(), hidden.end(), i) != hidden.end();
        book += "<sheet name=\"" + sheets[i].first + "\" sheetId=\"" + n + "\"" +
                (isHidden ? " state=\"hidden\"" : "") + " r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + kRelNs +
                "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        // An empty sheet XML keeps the sheet's entry and relationship but adds no part. This is
        // how the damaged-workbook case gets a sheet that the workbook names but does not hold.
        if (!sheets[i].second.empty()) {
            parts.emplace_back("xl/worksheets/sheet" + n + ".xml",
                               "<worksheet xmlns=\"" + kNs + "\"><sheetData>" + sheets[i].second +
                                   "</sheetData></worksheet>");
        }
    }
    book += "</sheets></workbook>";
    // The styles target is relative to xl/, while the shared strings target is an absolute path in
    // the package, so a reader resolving targets must handle both forms.
    rels += "<Relationship Id=\"rIdS\" Type=\"" + kRelNs +
            "/styles\" Target=\"styles.xml\"/><Relationship Id=\"rIdT\" Type=\"" + kRelNs +
            "/sharedStrings\" Target=\"/xl/sharedStrings.xml\"/></Relationships>";
    std::string sst = "<sst xmlns=\"" + kNs + "\">";
    // Each entry is wrapped in <si> as given, so callers can pass plain <t> text or rich runs with
    // phonetic readings. A cell's shared index counts these entries from 0.
    for (const auto& s : shared)
        sst += "<si>" + s + "</si>";
    sst += "</sst>";
    // The package relationships, which point to xl/workbook.xml, where a reader starts.
    parts.emplace_back("_rels/.rels",
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                       "relationships\"><Relationship Id=\"rId1\" Type=\"" +
                           kRelNs +
                           "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    parts.emplace_back("xl/workbook.xml", book);
    parts.emplace_back("xl/_rels/workbook.xml.rels", rels);
    parts.emplace_back("xl/styles.xml",
                       "<styleSheet xmlns=\"" + kNs + "\">" + styles + "</styleSheet>");
    parts.emplace_back("xl/sharedStrings.xml", sst);
    return parts;
}

std::string row(int r, const std::string& cells) {
    return "<row r=\"" + std::to_string(r) + "\">" + cells + "</row>";
}
// A cell of type s: its <v> is an index into the shared strings, and `style` is an index into
// cellXfs.
std::string shared(const char* ref, int index, int style = 0) {
    return std::string("<c r=\"") + ref + "\" t=\"s\" s=\"" + std::to_string(style) + "\"><v>" +
           std::to_string(index) + "</v></c>";
}
// With no t attribute the value is a number, and its cellXfs style decides the text shown.
std::string number(const char* ref, const char* value, int style = 0) {
    return std::string("<c r=\"") + ref + "\" s=\"" + std::to_string(style) + "\"><v>" + value +
           "</v></c>";
}
// Inline text carries no style, so its text is taken as written.
std::string inlineText(const char* ref, const std::string& xml) {
    return std::string("<c r=\"") + ref + "\" t=\"inlineStr\"><is>" + xml + "</is></c>";
}

// Styles: 0 General, 1 text "@", 2 "0.00", 3 short date, 4 "mmm-yy", 5 a custom "dd.mm.yyyy",
// 6 "#,##0.000".
const std::string kStyles =
    "<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"dd.mm.yyyy\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"#,##0.000\"/></numFmts>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"2\"/></cellStyleXfs>"
    "<cellXfs count=\"7\"><xf numFmtId=\"0\"/><xf numFmtId=\"49\"/><xf numFmtId=\"2\"/>"
    "<xf numFmtId=\"14\"/><xf numFmtId=\"17\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>"
    "</cellXfs>";

// Each import writes to `dir`, root/data, which does not exist until an import succeeds. load()
// checks the load with EXPECT, so a failure is reported and the table is returned as it stands.
class Workbooks : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        dir = root / "data";
    }
    DrugTable load() {
        DrugTable t;
        EXPECT_TRUE(loadDrugTable(dir, t).ok());
        return t;
    }
    fs::path dir;
};

// formatNumber turns a stored value and a format code into the text a spreadsheet shows. Values
// keep 15 significant digits: 0.30000000000000004 shows as 0.3 under General, and
// 123456789012345678 shows under "0" as 123456789012346000.
TEST(NumberFormat, ShowsANumberAsItsFormatWritesIt) {
    struct Case {
        const char* stored;
        const char* code;
        const char* shown;
    };
    // Date serials count days in the 1900 system: 38687 is 1 December 2005, and serial 60 is the
    // 1900-02-29 that system counts, so 61 is 1 March. Text that is not a number is returned
    // unchanged.
    const Case cases[] = {
        {"15", "General", "15"},
        {"1601.75", "", "1601.75"},
        {"0.30000000000000004", "General", "0.3"},
        {"55415100000000", "General", "55415100000000"},
        {"1.5E-5", "General", "1.5E-05"},
        {"1234567", "@", "1234567"},
        {"15", "0.00", "15.00"},
        {"7.7", "0.00", "7.70"},
        {"-3.14159", "0.0", "-3.1"},
        {"1234567.891", "#,##0.00", "1,234,567.89"},
        {"0.125", "0.0%", "12.5%"},
        {"-5", "#,##0;(#,##0)", "(5)"},
        {"12345", "0.00E+00", "1.23E+04"},
        {"5", "0\" mg\"", "5 mg"},
        {"38687", "m/d/yyyy", "12/1/2005"},
        {"38687", "mmm-yy", "Dec-05"},
        {"38687", "d-mmm-yy", "1-Dec-05"},
        {"38687", "dd.mm.yyyy", "01.12.2005"},
        {"38687", "dddd, mmmm d, yyyy", "Thursday, December 1, 2005"},
        {"38687.5", "yyyy-mm-dd hh:mm:ss", "2005-12-01 12:00:00"},
        {"0.75", "h:mm AM/PM", "6:00 PM"},
        {"1.5", "[h]:mm", "36:00"},
        {"61", "yyyy-mm-dd", "1900-03-01"},
        {"60", "yyyy-mm-dd", "1900-02-29"},
        {"1", "yyyy-mm-dd", "1900-01-01"},
        {"not a number", "0.00", "not a number"},
        // Rounded as a spreadsheet rounds: the 15-digit decimal, halves up, never the binary
        // value (2.675 is 2.67499999... in binary).
        {"2.675", "0.00", "2.68"},
        {"1.005", "0.00", "1.01"},
        {"0.125", "0.00", "0.13"},
        {"-2.675", "0.00", "-2.68"},
        {"1234.565", "#,##0.00", "1,234.57"},
        {"9.995", "0.00E+00", "1.00E+01"},
        {"0.000123456", "0.00E+00", "1.23E-04"},
        {"99.5", "0", "100"},
        {"123456789012345678", "0", "123456789012346000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data::formatNumber(c.stored, c.code), c.shown) << c.stored << " as " << c.code;
    }
    // The third argument selects the 1904 date system, in which serial 0 is 1 January 1904.
    EXPECT_EQ(data::formatNumber("0", "yyyy-mm-dd", true), "1904-01-01");
}

TEST(NumberFormat, AFormatOfManyDecimalsOrDigitsShowsAsASpreadsheetCanShowIt) {
    // No more than 30 decimals, whatever the format asks; never bytes a failed conversion
    // left behind.
    const std::string many = "0." + std::string(500, '0');
    // The format asks for five hundred decimals; thirty are given.
    EXPECT_EQ(data::formatNumber("15", many), "15." + std::string(30, '0'));
    const std::string huge = data::formatNumber("1E+300", many);
    // 1E+300 is written out as a 1 and 300 zeros, then the 30 decimals, with no exponent.
    EXPECT_EQ(huge, "1" + std::string(300, '0') + "." + std::string(30, '0'));
    // A format of 300 zero digits pads 7 to 255 characters in all: 254 zeros and the digit.
    EXPECT_EQ(data::formatNumber("7", std::string(300, '0')), std::string(254, '0') + "7");
}

// The header's order differs from the program's (ID first, TX before GX), so columns are matched
// by name. Each column's expected text shows how one kind of cell was read.
TEST_F(Workbooks, CellsAreTheTextASpreadsheetShows) {
    const std::string header =
        row(1, inlineText("A1", "<t>ID</t>") + shared("B1", 0) + shared("C1", 1) + shared("D1", 2) +
                   shared("E1", 3) + shared("F1", 4) + shared("G1", 5) + shared("H1", 6) +
                   shared("I1", 7) + shared("J1", 8));
    // Shared strings 0 to 8 are the header names for B1 to J1; 9 is rich text and 10 is an id kept
    // as text.
    const std::vector<std::string> strings = {
        "<t>TX</t>", "<t>GX</t>", "<t>PX</t>", "<t>RX</t>", "<t>PakX</t>", "<t>COLX</t>",
        "<t>LicTypeX</t>", "<t>UT</t>", "<t>CX</t>",
        // Rich text: its runs, without the phonetic reading.
        std::string("<r><rPr><b/></rPr><t>Zy</t></r><r><t xml:space=\"preserve\">vox </t></r>") +
            "<rPh sb=\"0\" eb=\"1\"><t>PHONETIC</t></rPh>",
        "<t>12/2005</t>"};
    // Row 2 puts one cell kind in each column. TX gets rich text and GX an escaped inline string;
    // PX gets 15 under "0.00". RX and CX get the serial 38687 under the short date and under
    // "dd.mm.yyyy"; PakX gets 20 under the text format. COLX gets a formula's cached text,
    // LicTypeX a boolean, and UT 1234.5 under "#,##0.000".
    const std::string sheet =
        header +
        row(2, shared("A2", 10) + shared("B2", 9) + inlineText("C2", "<t>LINEZOLID &amp; co</t>") +
                   number("D2", "15", 2) + number("E2", "38687", 3) + number("F2", "20", 1) +
                   "<c r=\"G2\" t=\"str\"><f>A1</f><v>formula text</v></c>" +
                   "<c r=\"H2\" t=\"b\"><v>1</v></c>" + number("I2", "1234.5", 6) +
                   number("J2", "38687", 5)) +
        // Cells left out are empty; a row without text at the end is nothing.
        row(3, number("B3", "38687", 4) + number("E3", "0.1", 0) +
                   "<c r=\"G3\" t=\"e\"><v>#N/A</v></c>") +
        row(5, "<c r=\"A5\" s=\"1\"/>");
    const fs::path book = root / "register.xlsx";
    writeZip(book, workbook({{"Register", sheet}}, kStyles, strings));
    ToolRun r = runTool({"import", book.string(), dir.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // Two rows are written: row 5 holds one styled cell without a value and is not counted, and
    // the missing row 4 adds nothing.
    EXPECT_NE(r.out.find("Wrote 2 rows"), std::string::npos) << r.out;
    DrugTable t = load();
    EXPECT_EQ(t.cell(Column::ID, 1), "12/2005");
    // The runs are joined with the preserved trailing space, and the phonetic reading is dropped.
    EXPECT_EQ(t.cell(Column::TX, 1), "Zyvox ");
    EXPECT_EQ(t.cell(Column::GX, 1), "LINEZOLID & co");
    EXPECT_EQ(t.cell(Column::PX, 1), "15.00");
    // Format 14, the short date, shows 38687 as 12/1/2005.
    EXPECT_EQ(t.cell(Column::RX, 1), "12/1/2005");
    EXPECT_EQ(t.cell(Column::PakX, 1), "20");
    EXPECT_EQ(t.cell(Column::COLX, 1), "formula text");
    // A boolean 1 reads as TRUE.
    EXPECT_EQ(t.cell(Column::LicTypeX, 1), "TRUE");
    EXPECT_EQ(t.cell(Column::UT, 1), "1,234.500");
    EXPECT_EQ(t.cell(Column::CX, 1), "01.12.2005");
    // Row 3's TX is 38687 under "mmm-yy", shown as Dec-05. Cells the row leaves out, such as ID,
    // read as empty, and the error cell keeps its #N/A.
    EXPECT_EQ(t.cell(Column::TX, 2), "Dec-05");
    EXPECT_EQ(t.cell(Column::RX, 2), "0.1");
    EXPECT_EQ(t.cell(Column::COLX, 2), "#N/A");
    EXPECT_EQ(t.cell(Column::ID, 2), "");
}

// Headers that are not the register's names are read by a guessed mapping to TX, PX and CX. A tab
// that xml:space keeps in the maker's cell refuses the import until --clean removes it.
TEST_F(Workbooks, APublishedListsWorkbookTakesTheGuessedMappingAndItsOwnSheet) {
    const std::string list =
        row(1, inlineText("A1", "<t>Trade Name</t>") + inlineText("B1", "<t>Public price</t>") +
                   inlineText("C1", "<t>Manufacture Name</t>")) +
        row(2, inlineText("A2", "<t>Zyvox</t>") + number("B2", "7.7", 2) +
                   inlineText("C2", "<t xml:space=\"preserve\">Pfizer\t</t>"));
    const fs::path book = root / "list.xlsx";
    writeZip(book,
             workbook({{"Notes", row(1, inlineText("A1", "<t>read me</t>"))}, {"Medicines", list}},
                      kStyles, {}));
    ToolRun r = runTool({"import", "--sheet", "Medicines", book.string(), dir.string()});
    EXPECT_EQ(r.status, 1);
    // The refusal states the guessed mapping, so the user can check which header went to which
    // column.
    EXPECT_NE(r.err.find("TX = Trade Name"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("row 2, column CX (Manufacture Name): the text holds a control"),
              std::string::npos);
    r = runTool({"import", "--clean", "--sheet", "Medicines", book.string(), dir.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // --clean reports each change, with the control byte escaped as \x09.
    EXPECT_NE(r.err.find("cleaned row 2, column CX: \"Pfizer\\x09\" -> \"Pfizer\""),
              std::string::npos)
        << r.err;
    DrugTable t = load();
    // 7.7 under "0.00" is taken as shown: 7.70.
    EXPECT_EQ(t.cell(Column::PX, 1), "7.70");
    EXPECT_EQ(t.cell(Column::CX, 1), "Pfizer");
    // The first sheet when none is named: not the register, and the refusal names the others.
    r = runTool({"import", book.string(), dir.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("unknown column \"read me\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the workbook's other sheets are \"Medicines\": give --sheet NAME"),
              std::string::npos)
        << r.err;
}

// A price that a currency or thousands separator turns into text is refused, stating what the
// program would read. It is taken as its number only under --clean, and the LE suffix format is
// neither flagged nor changed.
TEST_F(Workbooks, PricesFormattedWithACurrencyOrThousandsAreTakenAsNumbersOnlyWhenCleaned) {
    // Styles: 0 General, 1 "#,##0.00", 2 "SAR "0.00, 3 the riyal's sign before "#,##0.00", 4
    // the dollar's, 5 0.00" LE" (which reads as its number).
    const std::string styles =
        "<numFmts count=\"4\"><numFmt numFmtId=\"164\" formatCode=\"&quot;SAR &quot;0.00\"/>"
        "<numFmt numFmtId=\"165\" formatCode=\"[$\xD8\xB1.\xD8\xB3.-401] #,##0.00\"/>"
        "<numFmt numFmtId=\"166\" formatCode=\"[$$-409]#,##0.00\"/>"
        "<numFmt numFmtId=\"167\" formatCode=\"0.00&quot; LE&quot;\"/></numFmts>"
        "<cellXfs count=\"6\"><xf numFmtId=\"0\"/><xf numFmtId=\"4\"/><xf numFmtId=\"164\"/>"
        "<xf numFmtId=\"165\"/><xf numFmtId=\"166\"/><xf numFmtId=\"167\"/></cellXfs>";
    std::string sheet =
        row(1, inlineText("A1", "<t>Trade Name</t>") + inlineText("B1", "<t>Public price</t>"));
    // Row i + 2 uses style i + 1, so the prices pair with styles 1 to 5 in order, and row 6 is 15
    // under the LE format.
    const char* prices[] = {"1234.5", "15", "1234.5", "1234.5", "15"};
    for (int i = 0; i < 5; ++i) {
        const std::string r = std::to_string(i + 2);
        sheet += row(i + 2, inlineText(("A" + r).c_str(), "<t>P" + r + "</t>") +
                                number(("B" + r).c_str(), prices[i], i + 1));
    }
    const fs::path book = root / "list.xlsx";
    writeZip(book, workbook({{"List", sheet}}, styles, {}));
    ToolRun r = runTool({"import", book.string(), dir.string()});
    EXPECT_EQ(r.status, 1);
    const std::string px = "column PX (Public price): the price ";
    // Each flagged row names its shown text and its kind; the last line counts the four flagged
    // rows, 2 to 5.
    const std::string said[] = {
        "row 2, " + px +
            "\"1,234.50\" is written with a thousands separator, which the program would read "
            "as 1 (--clean takes it as 1234.50)",
        "row 3, " + px +
            "\"SAR 15.00\" is written with a currency, which the program would read as 0",
        "row 4, " + px +
            "\"\xD8\xB1.\xD8\xB3. 1,234.50\" is written with a currency and a thousands separator",
        "row 5, " + px + "\"$1,234.50\"",
        "4 prices are written with a currency or a thousands separator",
    };
    for (const std::string& s : said)
        EXPECT_NE(r.err.find(s), std::string::npos) << s << "\n" << r.err;
    EXPECT_EQ(r.err.find("row 6"), std::string::npos) << r.err;

    r = runTool({"import", "--clean", book.string(), dir.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("cleaned row 2, column PX: \"1,234.50\" -> \"1234.50\""),
              std::string::npos)
        << r.err;
    const DrugTable t = load();
    // Cleaning drops the currency and the separators and keeps the format's two decimals; row 6
    // keeps its shown text with the suffix.
    const char* taken[] = {"1234.50", "15.00", "1234.50", "1234.50", "15.00 LE"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(t.cell(Column::PX, i + 1), taken[i]);
}

// Without --sheet, a hidden first sheet is passed over for the first visible one. The tool says
// which sheet it read and lists the others, marking the hidden ones.
TEST_F(Workbooks, AHiddenSheetIsReadOnlyWhenNamedAndTheSheetReadIsSaid) {
    auto list = [](const char* name) {
        return row(1, inlineText("A1", "<t>Trade Name</t>") + inlineText("B1", "<t>Price</t>")) +
               row(2,
                   inlineText("A2", std::string("<t>") + name + "</t>") + number("B2", "7.7", 2));
    };
    const fs::path book = root / "list.xlsx";
    // Sheet 0, "Old", is hidden, so a default import must reach "Medicines".
    writeZip(book, workbook({{"Old", list("OLD")}, {"Medicines", list("Zyvox")}}, kStyles, {},
                            false, {0}));
    ToolRun r = runTool({"import", book.string(), dir.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("list.xlsx: read its sheet \"Medicines\"; its other sheets: \"Old\" "
                         "(hidden)"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(load().cell(Column::TX, 1), "Zyvox");
    // Naming the hidden sheet reads it, and this second import replaces the register, so TX
    // becomes OLD.
    r = runTool({"import", "--sheet", "Old", book.string(), dir.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("read its sheet \"Old\" (hidden); its other sheets: \"Medicines\""),
              std::string::npos)
        << r.err;
    EXPECT_EQ(load().cell(Column::TX, 1), "OLD");
}

#if VADEM_HAVE_XLSX
// Importing the sample CSV, exporting it as a workbook and importing that into a second folder
// must give the same plain export. A diff between the workbook and the first folder must find
// nothing and exit 0.
TEST_F(Workbooks, TheToolsOwnWorkbookReadsBackToTheSameCells) {
    const fs::path sample = fs::path(VADEM_SOURCE_DIR) / "resources" / "sample-register.csv";
    ASSERT_EQ(runTool({"import", sample.string(), dir.string()}).status, 0);
    const fs::path book = root / "register.xlsx";
    ASSERT_EQ(runTool({"export", "--xlsx", book.string(), dir.string()}).status, 0);
    const fs::path again = root / "again";
    ToolRun r = runTool({"import", book.string(), again.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(runTool({"export", again.string()}).out, runTool({"export", dir.string()}).out);
    r = runTool({"diff", book.string(), dir.string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}
#endif

// Each damaged file is written over list.xlsx and must be refused with status 1 and the stated
// text, before any register folder is made.
TEST_F(Workbooks, DamagedOnesAreRefusedSayingWhat) {
    const std::string good =
        row(1, inlineText("A1", "<t>Trade Name</t>") + inlineText("B1", "<t>Price</t>")) +
        row(2, inlineText("A2", "<t>x</t>") + number("B2", "1"));
    const fs::path book = root / "list.xlsx";
    writeZip(book, workbook({{"List", good}}, kStyles, {}));
    // The good workbook's bytes, the base for the truncated and no-such-sheet cases.
    const std::string bytes = readBytes(book);

    struct Case {
        const char* what;
        std::string bytes;  // of the file
        std::vector<std::string> options;
        std::string says;
    };
    // Builds a zip in made.zip and returns its bytes, so every case is a byte string that the loop
    // writes over list.xlsx.
    auto zipOf = [&](const Parts& parts) {
        const fs::path p = root / "made.zip";
        writeZip(p, parts);
        return readBytes(p);
    };
    // Opens `depth` elements and then closes them all; the cases use 100 levels against a limit of
    // 64.
    auto nested = [](const char* name, int depth) {
        std::string xml;
        for (int i = 0; i < depth; ++i)
            xml += std::string("<") + name + ">";
        for (int i = 0; i < depth; ++i)
            xml += std::string("</") + name + ">";
        return xml;
    };
    std::string attributes;
    // 300 attributes on one cell, over the limit of 256.
    for (int i = 0; i < 300; ++i)
        attributes += " a" + std::to_string(i) + "=\"\"";
    // An attribute of 2^20 + 2^17 = 1,179,648 bytes, so the tag is longer than 1 MB (1,048,576
    // bytes).
    const std::string longTag =
        "<c r=\"A3\" x=\"" + std::string((1 << 20) + (1 << 17), 'x') + "\"/>";
    // A format code of 2000 bytes, over the 1024 allowed.
    const std::string longFormat = "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"" +
                                   std::string(2000, '0') + "\"/></numFmts>";
    std::string rows;  // more rows than a register has, a few hundred kilobytes zipped
    // 20000 rows, each holding the header texts. Row 1 is the header and rows 2 to 13001 are the
    // 13000 data lines allowed, so row 13002 is the first refused.
    for (int r = 1; r <= 20000; ++r)
        rows += row(r, inlineText("A1", "<t>Trade Name</t>") + inlineText("B1", "<t>Price</t>"));
    // The truncated case keeps half the bytes. The document-type case's bytes are replaced in the
    // loop, and its empty `says` is read as "declares a document type".
    const Case cases[] = {
        {"truncated", bytes.substr(0, bytes.size() / 2), {}, "the file may be cut short"},
        {"no zip", "Trade Name\nx\n", {}, "is not a workbook (no zip archive)"},
        {"no such sheet",
         bytes,
         {"--sheet", "Other"},
         "has no sheet \"Other\"; its sheets are \"List\""},
        {"a sheet without its part",
         zipOf(workbook({{"List", ""}}, kStyles, {})),
         {},
         "names a sheet \"List\" that it does not hold"},
        {"no workbook part", zipOf({{"mimetype", "x"}}), {}, "holds no part xl/workbook.xml"},
        {"a document type", zipOf(workbook({{"List", "<row r=\"1\"/>"}}, kStyles, {})), {}, ""},
        {"a shared text it lacks",
         zipOf(workbook({{"List", row(1, shared("A1", 3))}}, kStyles, {})),
         {},
         "refers to a shared text the workbook does not have"},
        {"malformed XML",
         zipOf(workbook({{"List", "<row r=\"1\"><c></row>"}}, kStyles, {})),
         {},
         "is not well-formed XML"},
        {"rows out of order",
         zipOf(workbook({{"List", row(2, "") + row(1, "")}}, kStyles, {})),
         {},
         "has a row numbered 1 after row 2"},
        {"huge",
         zipOf(workbook({{"List", rows}}, kStyles, {})),
         {},
         "row 13002: more than 13000 data lines"},
        // What no workbook holds, refused before it costs time or memory.
        {"deep nesting",
         zipOf(workbook({{"List", good + nested("x", 100)}}, kStyles, {})),
         {},
         "that nests elements more than 64 deep"},
        {"deep phonetic runs",
         zipOf(workbook({{"List", good}}, kStyles, {"<t>a</t>" + nested("rPh", 100)})),
         {},
         "xl/sharedStrings.xml that nests elements more than 64 deep"},
        {"many attributes",
         zipOf(workbook({{"List", good + row(3, "<c r=\"A3\"" + attributes + "/>")}}, kStyles, {})),
         {},
         "has an element of more than 256 attributes"},
        {"a long tag",
         zipOf(workbook({{"List", good + row(3, longTag)}}, kStyles, {})),
         {},
         "holds a tag or other markup longer than 1 MB"},
        {"a long number format",
         zipOf(workbook({{"List", good}}, longFormat, {})),
         {},
         "has a number format of more than 1024 bytes"},
    };
    for (const Case& c : cases) {
        std::string text = c.bytes;
        // The sheet part, parts[0], is rewritten with a DOCTYPE that declares an entity, placed
        // before the good sheet data.
        if (std::string(c.what) == "a document type") {
            // An entity that would expand: refused before anything is expanded.
            Parts parts = workbook({{"List", good}}, kStyles, {});
            parts[0].second =
                "<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY a \"aaaa\">]>"
                "<worksheet xmlns=\"" +
                kNs + "\"><sheetData>" + good + "</sheetData></worksheet>";
            text = zipOf(parts);
        }
        writeBytes(book, text);
        std::vector<std::string> args = {"import"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(book.string());
        args.push_back(dir.string());
        ToolRun r = runTool(args);
        EXPECT_EQ(r.status, 1) << c.what;
        const std::string says = c.says.empty() ? "declares a document type" : c.says;
        EXPECT_NE(r.err.find(says), std::string::npos) << c.what << ": " << r.err;
        // A refusal must leave `dir` unmade, not merely empty.
        EXPECT_FALSE(fs::exists(dir)) << c.what;
    }
}

}  // namespace
}  // namespace vadem::testing

#endif
