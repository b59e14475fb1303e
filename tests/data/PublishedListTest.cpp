// Published lists: the column mapping (guessed, written, joined), the clean-up, and import and
// diff taking an authority's own file, down to the two real editions of the Saudi list when
// they are at hand (../shared beside the project; skipped where it is not).
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "TempFolder.h"
#include "catalogue/Cp1256.h"
#include "catalogue/DrugTableLoader.h"
#include "data/Cleanup.h"
#include "data/ColumnMapping.h"
#include "data/Csv.h"
#include "data/RegisterCsv.h"

namespace vadem::testing {
namespace {

using data::ColumnMapping;

// A trade name as the register's bytes hold it, A-Z folded: what its rows are ordered by.
std::string folded(std::string_view utf8) {
    std::string bytes = cp1256::encode(utf8).value_or(std::string(utf8));
    for (char& c : bytes)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return bytes;
}

TEST(ColumnMapping, GuessesFromEnglishAndArabicNamesWhateverTheirWriting) {
    struct Case {
        std::vector<std::string> header;
        std::map<Column, std::string> expected;  // the rest left empty
    };
    const Case cases[] = {
        {{"RegisterNumber", "Old register Number", "Trade Name", "Scientific Name", "Strength",
          "PharmaceuticalForm", "PackageSize", "Public price", "Marketing Company",
          "Manufacture Name", "DrugType", "Product type"},
         {{Column::ID, "RegisterNumber"},
          {Column::TX, "Trade Name"},
          {Column::GX, "Scientific Name"},
          {Column::UT, "PharmaceuticalForm"},
          {Column::PakX, "PackageSize"},
          {Column::PX, "Public price"},
          {Column::COLX, "Marketing Company"},
          {Column::CX, "Manufacture Name"},
          {Column::LicTypeX, "DrugType"}}},
        // Letter case, underscores, hyphens and blanks do not matter; a name is trimmed.
        {{"TRADE_NAME", " scientific-name ", "Registration Date", "price"},
         {{Column::TX, "TRADE_NAME"},
          {Column::GX, "scientific-name"},
          {Column::RX, "Registration Date"},
          {Column::PX, "price"}}},
        // Arabic, with the alef and teh marbuta forms writers swap, and tatweel.
        {{"\xD8\xA7\xD9\x84\xD8\xA7\xD8\xB3\xD9\x85 "
          "\xD8\xA7\xD9\x84\xD8\xAA\xD8\xAC\xD8\xA7\xD8\xB1"
          "\xD9\x8A",  // الاسم التجاري
          "\xD8\xA7\xD9\x84\xD8\xA5\xD8\xB3\xD9\x85 "
          "\xD8\xA7\xD9\x84\xD8\xB9\xD9\x84\xD9\x85\xD9\x8A",  // الإسم العلمي
          "\xD8\xA7\xD9\x84\xD8\xB3\xD9\x80\xD8\xB9\xD8\xB1",  // السـعر
          "\xD8\xA7\xD9\x84\xD8\xB4\xD8\xB1\xD9\x83\xD8\xA9 "
          "\xD8\xA7\xD9\x84\xD9\x85\xD8\xB5\xD9\x86"
          "\xD8\xB9\xD8\xA9"},  // الشركة المصنعة
         {{Column::TX,
           "\xD8\xA7\xD9\x84\xD8\xA7\xD8\xB3\xD9\x85 "
           "\xD8\xA7\xD9\x84\xD8\xAA\xD8\xAC\xD8\xA7\xD8\xB1"
           "\xD9\x8A"},
          {Column::GX,
           "\xD8\xA7\xD9\x84\xD8\xA5\xD8\xB3\xD9\x85 "
           "\xD8\xA7\xD9\x84\xD8\xB9\xD9\x84\xD9\x85\xD9\x8A"},
          {Column::PX, "\xD8\xA7\xD9\x84\xD8\xB3\xD9\x80\xD8\xB9\xD8\xB1"},
          {Column::CX,
           "\xD8\xA7\xD9\x84\xD8\xB4\xD8\xB1\xD9\x83\xD8\xA9 "
           "\xD8\xA7\xD9\x84\xD9\x85\xD8\xB5\xD9\x86"
           "\xD8\xB9\xD8\xA9"}}},
        // A header column fills one register column at most: the second "Price" is left.
        {{"Price", "Price", "Brand Name"}, {{Column::PX, "Price"}, {Column::TX, "Brand Name"}}},
        // Marks of direction an Arabic spreadsheet leaves in a name are not part of it.
        {{"\xE2\x80\x8FTrade Name", "Price\xE2\x80\x8E",
          "\xD8\xA7\xD9\x84\xD8\xB3\xD8\xB9\xD8\xB1"},
         {{Column::TX, "\xE2\x80\x8FTrade Name"}, {Column::PX, "Price\xE2\x80\x8E"}}},
    };
    for (const Case& c : cases) {
        const ColumnMapping guess = data::guessMapping(c.header);
        for (Column col : kAllColumns) {
            auto it = c.expected.find(col);
            const std::vector<std::string> want = it == c.expected.end()
                                                      ? std::vector<std::string>{}
                                                      : std::vector<std::string>{it->second};
            EXPECT_EQ(guess[col], want) << columnName(col) << " of " << c.header[0];
        }
    }
}

TEST(ColumnMapping, TheWrittenFormReadsBackAndItsFaultsNameTheLine) {
    ColumnMapping m;
    m[Column::GX] = {"Scientific Name", "Strength", "Unit"};
    m[Column::TX] = {"A+B = \"C\""};
    m[Column::CX] = {" padded "};
    m[Column::PX] = {"Price # retail"};
    auto back = data::mappingFromText(data::mappingText(m));
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_EQ(*back, m);

    // What a user writes: comments, blank lines, any letter case, CR LF, a byte-order mark.
    auto written = data::mappingFromText(
        "\xEF\xBB\xBF# the list of 2026\r\n\r\ntx = Trade Name\r\n  Gx=Scientific Name+ Strength "
        "\r\n"
        "RX =\r\n");
    ASSERT_TRUE(written.ok()) << written.error().message;
    EXPECT_EQ((*written)[Column::TX], std::vector<std::string>{"Trade Name"});
    EXPECT_EQ((*written)[Column::GX], (std::vector<std::string>{"Scientific Name", "Strength"}));
    EXPECT_TRUE((*written)[Column::RX].empty());
    EXPECT_TRUE((*written)[Column::CX].empty());

    const std::pair<const char*, const char*> faults[] = {
        {"TX = Trade Name\nTrade Name\n", "mapping line 2: a line is a register column"},
        {"TN = Trade Name\n", "mapping line 1: \"TN\" is not a register column"},
        {"TX = a\n\nTX = b\n", "mapping line 3: TX is given twice (also on line 1)"},
        {"TX = a +\n", "mapping line 1: a \"+\" without a source column"},
        {"TX = \"a\n", "mapping line 1: a name in double quotes is not closed"},
        {"TX = \"a\" b\n", "mapping line 1: after a name in double quotes"},
        {"TX = a\"b\n", "mapping line 1: a name holding a double quote"},
        {"# nothing\nRX =\n", "the mapping fills no register column"},
    };
    for (const auto& [text, says] : faults) {
        auto r = data::mappingFromText(text);
        ASSERT_FALSE(r.ok()) << text;
        EXPECT_NE(r.error().message.find(says), std::string::npos) << r.error().message;
    }
}

TEST(ColumnMapping, ResolvesNamesInTheHeaderAndRefusesWhatItLacksOrHasTwice) {
    const std::vector<std::string> header = {"Trade Name ", "price", "Price", "Form"};
    ColumnMapping m;
    m[Column::TX] = {"Trade Name"};  // blanks at the end of the header's name ignored
    m[Column::UT] = {"FORM"};        // letter case, when nothing has it exactly
    m[Column::PX] = {"Price"};       // the exact one of two that differ in case
    auto r = data::resolveMapping(m, header);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ((*r)[static_cast<std::size_t>(Column::TX)], std::vector<std::size_t>{0});
    EXPECT_EQ((*r)[static_cast<std::size_t>(Column::UT)], std::vector<std::size_t>{3});
    EXPECT_EQ((*r)[static_cast<std::size_t>(Column::PX)], std::vector<std::size_t>{2});

    m[Column::PX] = {"PRICE"};
    r = data::resolveMapping(m, header);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("names twice (columns 2 and 3)"), std::string::npos);
    m[Column::PX] = {"Cost"};
    r = data::resolveMapping(m, header);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("takes PX from \"Cost\", which the header does not name; "
                                     "its columns are \"Trade Name \", \"price\""),
              std::string::npos)
        << r.error().message;
}

TEST(ColumnMapping, JoinsCellsAndPairsIngredientsInGX) {
    struct Case {
        Column column;
        std::vector<std::string_view> cells;
        std::string joined;
    };
    const Case cases[] = {
        {Column::UT, {"300", "ml"}, "300 ml"},
        {Column::UT, {"", "ml"}, "ml"},
        {Column::TX, {"A,B"}, "A,B"},  // only GX lists ingredients
        {Column::GX, {"SODIUM CHLORIDE,POTASSIUM CHLORIDE"}, "SODIUM CHLORIDE+POTASSIUM CHLORIDE"},
        // A comma and a blank is part of one name.
        {Column::GX, {"FACTOR VIII, RECOMBINANT"}, "FACTOR VIII, RECOMBINANT"},
        {Column::GX,
         {"SODIUM CHLORIDE,POTASSIUM CHLORIDE", "0.9,0.075", "%,%"},
         "SODIUM CHLORIDE 0.9 %+POTASSIUM CHLORIDE 0.075 %"},
        // Strengths that do not list one per ingredient follow whole.
        {Column::GX, {"A,B", "1,000", "IU"}, "A+B 1,000 IU"},
        {Column::GX, {"A,B,C", "1,000", ""}, "A+B+C 1,000"},
        {Column::GX, {"INSULIN", "1,000", "IU"}, "INSULIN 1,000 IU"},
        {Column::GX, {",A,"}, ",A,"},
        {Column::GX, {"SEROTYPE (1,2,3 & 4),B"}, "SEROTYPE (1,2,3 & 4)+B"},
        {Column::GX, {"MACROGOL ,SODIUM CHLORIDE"}, "MACROGOL+SODIUM CHLORIDE"},
        {Column::GX, {}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data::joinCells(c.column, c.cells), c.joined) << c.joined;
    }
}

TEST(Cleanup, DropsTabbedBlanksAtTheEndsAndPutsBaseLettersForWhatWindows1256Lacks) {
    const std::pair<std::string, std::string> cases[] = {
        {"Jazeera Pharmaceutical Industries (JPI)\t", "Jazeera Pharmaceutical Industries (JPI)"},
        {"\tRezafungin acetate", "Rezafungin acetate"},
        {"name \t \r\n", "name"},
        {"S.A.. ", "S.A.. "},  // spaces alone: text the register keeps
        {"  two", "  two"},
        {"a\tb", "a\tb"},  // inside: still refused, not guessed at
        {"Gensenta \xC4\xB0la\xC3\xA7 A.\xC5\x9E",
         "Gensenta Ila\xC3\xA7 A.S"},  // İlaç A.Ş: ç stays
        {"Pozna\xC5\x84 \xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         "Poznan Lodz"},                                           // Poznań Łódź
        {"Ind\xC3\xBAstria Qu\xC3\xADmica", "Industria Quimica"},  // ú, í
        {"\xC3\xA9t\xC3\xA9 \xC3\xBC",
         "\xC3\xA9t\xC3\xA9 \xC3\xBC"},              // é, ü: Windows-1256 has them
        {"\xD0\x96 \xC3\x9F", "\xD0\x96 \xC3\x9F"},  // Ж, ß: no base letter
        {"\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85\t", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85"},
        {"", ""},
        {"\t", ""},
    };
    for (const auto& [cell, cleaned] : cases) {
        EXPECT_EQ(data::cleanCell(cell), cleaned) << data::shown(cell);
    }
    // Windows-1256 bytes: blanks only (0xDD is a letter there, not half of a UTF-8 one).
    EXPECT_EQ(data::cleanCell("\xC4\xB0\xDD\t", false), "\xC4\xB0\xDD");
}

TEST(Prices, WrittenForShowTheyAreTakenAsTheNumberTheyShow) {
    struct Case {
        const char* cell;
        char separator;
        const char* number;  // empty: not such a price
    };
    const Case cases[] = {
        {"1,234.50", ',', "1234.50"},
        {"1,234,567", ',', "1234567"},
        {"SAR 15.00", ',', "15.00"},
        {"SAR 15", ';', "15"},
        {"$1,234.50", ',', "1234.50"},
        {"\xE2\x82\xAC 5", ',', "5"},                                 // €
        {"\xD8\xB1.\xD8\xB3.\xE2\x80\x8F 1,234.50", ',', "1234.50"},  // the riyal, a mark
        {"1,234.50 SAR", ',', "1234.50"},
        // What reads as its number stays, and what is not a price for show is left to the
        // other checks.
        {"15.00", ',', ""},
        {"15.00 LE", ',', ""},
        {"14.41LE", ',', ""},
        {" 15", ',', ""},
        {"1,234.50", ';', ""},
        {"1,5", ',', ""},
        {"12,3456", ',', ""},
        {"1,234,56", ',', ""},
        {"Dec-05", ',', ""},
        {"1.23E+05", ',', ""},
        {"-5", ',', ""},
        {"SAR", ',', ""},
        {"", ',', ""},
    };
    for (const Case& c : cases) {
        const auto price = data::priceForShow(c.cell, c.separator);
        EXPECT_EQ(price ? price->number : "", c.number) << c.cell << " " << c.separator;
    }
}

// A published list in its own layout, as a pharmacy gets it.
const std::string kPublished =
    "\xEF\xBB\xBF"
    "RegisterNumber,Trade Name,Scientific Name,Strength,PharmaceuticalForm,Public price,"
    "Manufacture Name,GTIN\r\n"
    "12/2005,Zyvox,LINEZOLID,2,Solution,1601.75,Pfizer\t,06285111002936\r\n"
    "443-149-16,Kcl in NaCl,\"SODIUM CHLORIDE,POTASSIUM CHLORIDE\",\"0.9,0.075\",Solution,8,"
    "Gensenta \xC4\xB0la\xC3\xA7,\r\n";

class PublishedList : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        dir = root / "data";
    }
    fs::path file(const std::string& name, const std::string& text) {
        writeBytes(root / name, text);
        return root / name;
    }
    DrugTable load() {
        DrugTable t;
        EXPECT_TRUE(loadDrugTable(dir, t).ok());
        return t;
    }
    fs::path dir;
};

TEST_F(PublishedList, ImportRefusesItsBlemishesNamingTheCleanUpThatListsWhatItChanges) {
    const fs::path csv = file("list.csv", kPublished);
    ToolRun r = runTool({"import", csv.string(), dir.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(fs::exists(dir));
    // The guessed mapping is printed in the form --map takes.
    EXPECT_NE(r.err.find("vadem-data: GX = Scientific Name\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("vadem-data: RX =\n"), std::string::npos);
    EXPECT_NE(r.err.find("# not taken: Strength, GTIN"), std::string::npos);
    // The refusals are import's own, with the column's source.
    EXPECT_NE(r.err.find("line 2, column CX (Manufacture Name): the text holds a control "
                         "character (U+0009, a tab)"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("line 3, column CX (Manufacture Name): the character \"\xC4\xB0\""),
              std::string::npos);
    EXPECT_NE(r.err.find("2 cells end in tabs or line breaks (or start so), or hold letters "
                         "Windows-1256 lacks"),
              std::string::npos);
    EXPECT_NE(r.err.find("give --clean"), std::string::npos);

    r = runTool({"import", "--clean", csv.string(), dir.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("cleaned line 2, column CX: \"Pfizer\\x09\" -> \"Pfizer\""),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("cleaned line 3, column CX: \"Gensenta \xC4\xB0la\xC3\xA7\" -> \"Gensenta "
                         "Ila\xC3\xA7\""),
              std::string::npos);
    EXPECT_NE(r.err.find("changed 2 cells"), std::string::npos);
    DrugTable t = load();  // in the order of the trade names: Kcl, then Zyvox
    EXPECT_EQ(t.cell(Column::ID, 2), "12/2005");
    EXPECT_EQ(t.cell(Column::PX, 2), "1601.75");
    EXPECT_EQ(t.cell(Column::CX, 2), "Pfizer");
    EXPECT_EQ(t.cell(Column::GX, 1), "SODIUM CHLORIDE+POTASSIUM CHLORIDE");
    EXPECT_EQ(t.cell(Column::CX, 1), "Gensenta Ila\xC3\xA7");
    EXPECT_EQ(t.cell(Column::RX, 2), "");
    EXPECT_EQ(t.productCount(), 2);
}

// A published list comes in its authority's order (one edition runs Z to A): read through a
// mapping, its rows are put in the order of their trade names, letter case aside, equal
// names in the file's order and rows without a name last; --keep-order keeps the file's
// order, and a file in the register's own columns always keeps it.
TEST_F(PublishedList, AMappedListsRowsComeInTheOrderOfTheirTradeNames) {
    const fs::path csv = file("list.csv",
                              "RegisterNumber,Trade Name,Public price\n"
                              "1,zyvox,1\n"
                              "2,,2\n"
                              "3,Amoxil,3\n"
                              "4,PANADOL,4\n"
                              "5,AMOXIL,5\n"
                              "6,\xD8\xA8\xD9\x86\xD8\xAF\xD9\x88\xD9\x84,6\n"
                              "7,amoxil,7\n"
                              "8,Panadol Extra,8\n");
    auto ids = [&] {
        const DrugTable t = load();
        std::string out;
        for (int r = 1; r <= 8; ++r)
            out += std::string(t.cell(Column::ID, r));
        return out;
    };
    ToolRun r = runTool({"import", csv.string(), dir.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // Arabic letters after the Latin ones, as their Windows-1256 bytes are.
    EXPECT_EQ(ids(), "35748162");
    EXPECT_NE(r.err.find("rows put in the order of their trade names (TX)"), std::string::npos)
        << r.err;
    r = runTool({"import", "--keep-order", csv.string(), dir.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ids(), "12345678");
    EXPECT_EQ(r.err.find("rows put in the order"), std::string::npos) << r.err;

    const fs::path own = file("own.csv",
                              "TX,GX,PX,RX,PakX,COLX,LicTypeX,ID,UT,CX\n"
                              "zyvox,g,1,,,,Local,1,tab,X\n"
                              "Amoxil,g,1,,,,Local,2,tab,X\n");
    r = runTool({"import", own.string(), dir.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ids().substr(0, 2), "12");
}

TEST_F(PublishedList, AWrittenMappingJoinsColumnsAndItsFaultsAreSaid) {
    const fs::path csv = file("list.csv", kPublished);
    const fs::path map = file("list.map",
                              "GX = Scientific Name + Strength\n"
                              "TX = Trade Name\n"
                              "ID = GTIN\n");
    ToolRun r = runTool({"import", "--clean", "--map", map.string(), csv.string(), dir.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("as guessed"), std::string::npos);  // given, not guessed: not printed
    DrugTable t = load();
    EXPECT_EQ(t.cell(Column::GX, 2), "LINEZOLID 2");
    EXPECT_EQ(t.cell(Column::GX, 1), "SODIUM CHLORIDE 0.9+POTASSIUM CHLORIDE 0.075");
    EXPECT_EQ(t.cell(Column::ID, 2), "06285111002936");
    EXPECT_EQ(t.cell(Column::ID, 1), "");
    EXPECT_EQ(t.cell(Column::CX, 2), "");  // not in the mapping

    // A mapping the header does not fit: refused before any row, naming what is missing.
    const fs::path wrong = file("wrong.map", "TX = Brand\n");
    r = runTool({"import", "--map", wrong.string(), csv.string(), dir.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line 1: the mapping takes TX from \"Brand\", which the header does "
                         "not name"),
              std::string::npos)
        << r.err;
    // A mapping file that cannot be read is bad usage.
    const fs::path bad = file("bad.map", "TX: Brand\n");
    r = runTool({"import", "--map", bad.string(), csv.string(), dir.string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("bad.map: mapping line 1:"), std::string::npos) << r.err;
    EXPECT_EQ(load().cell(Column::GX, 2), "LINEZOLID 2");  // the register stays
}

TEST_F(PublishedList, AHeaderWithoutTradeNamesIsRefusedNamingTheWayThrough) {
    const fs::path csv = file("list.csv", "Code,Price\n1,2.00\n");
    ToolRun r = runTool({"import", csv.string(), dir.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line 1, column 1: unknown column \"Code\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("PX = Price"), std::string::npos);  // what the names gave
    EXPECT_NE(r.err.find("give it with --map FILE"), std::string::npos);

    // A row of another width than the header is refused in the file's own terms.
    const fs::path ragged = file("ragged.csv", "Trade Name,Price\nA,1\nB\n");
    r = runTool({"import", ragged.string(), dir.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line 3: the line has 1 field, the header 2 fields"), std::string::npos)
        << r.err;
}

TEST_F(PublishedList, TheGuessSeesEveryColumnAndAGuessWithoutPricesIsRefused) {
    // Column 6 is "Price", column 81 "Public price", the likelier name; the trade names are
    // in column 90 of 100.
    std::string header, line;
    for (int c = 1; c <= 100; ++c) {
        const std::string name = c == 6    ? "Price"
                                 : c == 81 ? "Public price"
                                 : c == 90 ? "Trade Name"
                                           : "c" + std::to_string(c);
        header += (c > 1 ? "," : "") + name;
        line += (c > 1 ? "," : "") + std::string(c == 81 ? "12.50" : c == 90 ? "Zyvox" : "1");
    }
    ToolRun r =
        runTool({"import", file("wide.csv", header + "\n" + line + "\n").string(), dir.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(load().cell(Column::TX, 1), "Zyvox");
    EXPECT_EQ(load().cell(Column::PX, 1), "12.50");
    EXPECT_NE(r.err.find("# not taken: c1, c2, c3, c4, c5, Price, c7,"), std::string::npos)
        << r.err;

    // Without a column for the prices, the guess is not taken: every price would be empty.
    const fs::path noPrices = file("list.csv", "Trade Name,Form\nA,Tab\n");
    r = runTool({"import", noPrices.string(), (root / "other").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no column of the header could be taken for the prices (PX)"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("vadem-data: TX = Trade Name\n"), std::string::npos);
    EXPECT_NE(r.err.find("give it with --map FILE"), std::string::npos);
    EXPECT_FALSE(fs::exists(root / "other"));
    // Given so, it is the user's choice, and said.
    r = runTool({"import", "--map", file("list.map", "TX = Trade Name\nPX =\n").string(),
                 noPrices.string(), (root / "other").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("the mapping takes no column for the prices (PX)"), std::string::npos);

    // A mark of direction in a header is shown in the refusal, not hidden in it.
    r = runTool({"import",
                 file("own.csv", "\xE2\x80\x8FTX,GX,PX,RX,PakX,COLX,LicTypeX,ID,UT,CX\n").string(),
                 (root / "third").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("unknown column \"\\u200FTX\""), std::string::npos) << r.err;
}

TEST_F(PublishedList, PricesWrittenForShowAreTakenAsTheirNumbersOnlyWhenCleaned) {
    const fs::path own = file("own.csv",
                              "TX,GX,PX,RX,PakX,COLX,LicTypeX,ID,UT,CX\n"
                              "A,a,\"1,234.50\",,,,,,,\n"
                              "B,b,15.00 LE,,,,,,,\n");
    ToolRun r = runTool({"import", own.string(), dir.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line 2, column PX: the price \"1,234.50\" is written with a thousands "
                         "separator, which the program would read as 1 (--clean takes it as "
                         "1234.50)"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("1 price is written with a currency or a thousands separator"),
              std::string::npos);
    EXPECT_EQ(r.err.find("line 3"), std::string::npos) << "a price that reads as its number";
    // The old register's price and the new one's, compared as the program reads them.
    r = runTool({"import", "--clean", own.string(), dir.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("cleaned line 2, column PX: \"1,234.50\" -> \"1234.50\""),
              std::string::npos)
        << r.err;
    EXPECT_EQ(load().cell(Column::PX, 1), "1234.50");
    EXPECT_EQ(load().cell(Column::PX, 2), "15.00 LE");
    r = runTool({"diff", dir.string(), own.string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("give --clean"), std::string::npos) << r.err;
    r = runTool({"diff", "--clean", dir.string(), own.string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

TEST_F(PublishedList, LongTextsAreCutOnlyWhenAskedAndListed) {
    const std::string longName(130, 'n');
    const fs::path csv =
        file("list.csv", "Trade Name,Scientific Name,Price\nA," + longName + ",1.00\n");
    ToolRun r = runTool({"import", csv.string(), dir.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line 2, column GX (Scientific Name): the text is 130 bytes"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("1 cell is longer than the 126 characters a record holds"),
              std::string::npos);
    r = runTool({"import", "--cut", csv.string(), dir.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("cleaned line 2, column GX: \"" + longName + "\" -> \"" +
                         longName.substr(0, 126) + "\""),
              std::string::npos);
    EXPECT_EQ(load().cell(Column::GX, 1), longName.substr(0, 126));

    // Over the 1,024 bytes a record keeps of a cell, the listing shows its whole letters.
    std::string arabic = "a";
    for (int i = 0; i < 600; ++i)
        arabic += "\xD8\xB3";  // 1,201 bytes: the 1,024th is the first half of a letter
    r = runTool(
        {"import", "--cut",
         file("arabic.csv", "Trade Name,Scientific Name,Price\nA," + arabic + ",1\n").string(),
         dir.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string whole = arabic.substr(0, 1 + 511 * 2);
    EXPECT_NE(
        r.err.find("column GX: \"" + whole + "...\" -> \"" + arabic.substr(0, 1 + 125 * 2) + "\""),
        std::string::npos)
        << r.err;
}

TEST_F(PublishedList, DiffTakesTheSameMappingForEitherSide) {
    const fs::path before = file("old.csv", kPublished);
    std::string changed = kPublished;
    changed.replace(changed.find("1601.75"), 7, "1700.00");
    const fs::path after = file("new.csv", changed);
    ToolRun r = runTool({"diff", "--clean", before.string(), after.string()});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("0 rows added, 0 rows removed, 1 row changed, 1 price change"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("1601.75"), std::string::npos);
    r = runTool({"diff", "--clean", before.string(), before.string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    r = runTool({"diff", before.string(), after.string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("give --clean"), std::string::npos);
}

// The real published list, two editions three months apart, beside the register made from
// the later one.
class RealEditions : public PublishedList {
protected:
    void SetUp() override {
        PublishedList::SetUp();
        const fs::path sa = fs::path(VADEM_SOURCE_DIR) / ".." / "shared" / "real-registers" / "sa";
        older = sa / "raw" / "SFDAMapping-ed54_07Dec2025.csv";
        newer = sa / "raw" / "SFDAMapping-ed57_02Mar2026.csv";
        converted = sa / "register.csv";
        if (!fs::exists(older) || !fs::exists(newer) || !fs::exists(converted)) {
            GTEST_SKIP() << "no published list at " << sa.string();
        }
    }
    static std::size_t count(const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos;
             at = text.find(what, at + 1))
            ++n;
        return n;
    }
    fs::path older, newer, converted;
};

TEST_F(RealEditions, ImportWithTheGuessedMappingOnceCleanedAndCut) {
    struct Edition {
        fs::path file;
        std::size_t rows, cleaned, cut;
    };
    // Rows; cells that --clean changes and cells that --cut cuts, each refused without them.
    const Edition editions[] = {{older, 7315, 167, 27}, {newer, 7359, 155, 26}};
    for (const Edition& e : editions) {
        ToolRun plain = runTool({"import", e.file.string(), dir.string()});
        EXPECT_EQ(plain.status, 1);
        EXPECT_NE(plain.err.find(std::to_string(e.cleaned) + " cells end in tabs"),
                  std::string::npos)
            << plain.err;
        EXPECT_NE(plain.err.find(std::to_string(e.cut) + " cells are longer than the 126"),
                  std::string::npos);
        ToolRun r = runTool({"import", "--clean", "--cut", e.file.string(), dir.string()});
        ASSERT_EQ(r.status, 0) << r.err.substr(0, 3000);
        EXPECT_NE(r.out.find("Wrote " + std::to_string(e.rows) + " rows"), std::string::npos);
        EXPECT_EQ(count(r.err, ": cleaned line "), e.cleaned + e.cut);
        // Whatever order the authority published it in, A to Z.
        const DrugTable t = load();
        for (int row = 2; row <= static_cast<int>(e.rows); ++row) {
            const std::string before = folded(t.cell(Column::TX, row - 1));
            const std::string name = folded(t.cell(Column::TX, row));
            ASSERT_TRUE(name.empty() || (!before.empty() && before <= name))
                << "row " << row << ": " << before << " | " << name;
        }
    }

    // The later edition in its own order against the register made from it by hand: the same
    // cells but where the two ways differ, each by a rule.
    ToolRun kept =
        runTool({"import", "--clean", "--cut", "--keep-order", newer.string(), dir.string()});
    ASSERT_EQ(kept.status, 0) << kept.err.substr(0, 3000);
    ToolRun exported = runTool({"export", dir.string()});
    ASSERT_EQ(exported.status, 0);
    const data::csv::Parsed ours = data::csv::parse(exported.out);
    const data::csv::Parsed theirs = data::csv::parse(readBytes(converted));
    ASSERT_TRUE(ours.ok && theirs.ok);
    ASSERT_EQ(ours.records.size(), theirs.records.size());
    ASSERT_EQ(ours.records[0].fields, theirs.records[0].fields);
    std::size_t differ = 0, gx = 0;
    for (std::size_t r = 1; r < ours.records.size(); ++r) {
        for (std::size_t c = 0; c < kColumnCount; ++c) {
            const std::string& a = ours.records[r].fields[c];
            const std::string& b = theirs.records[r].fields[c];
            if (a == b) continue;
            ++differ;
            const std::string column = ours.records[0].fields[c];
            if (column == "GX") {
                // Which commas join ingredients: the register by the strengths, the mapping
                // by the commas' own writing; the names are the same.
                auto bare = [](const std::string& s) {
                    std::string out;
                    for (char ch : s)
                        if (ch != ' ' && ch != ',' && ch != '+') out += ch;
                    return out;
                };
                const std::string x = bare(a), y = bare(b);
                const std::size_t n = std::min(x.size(), y.size());
                EXPECT_EQ(x.substr(0, n), y.substr(0, n)) << a << " | " << b;
                ++gx;
            } else {
                // Letters Windows-1256 lacks: a base letter here, dropped there.
                ASSERT_TRUE(column == "CX" || column == "COLX") << column << " line " << r + 1;
                std::size_t i = 0;
                for (char ch : a)
                    i += i < b.size() && b[i] == ch ? 1 : 0;
                EXPECT_EQ(i, b.size()) << a << " | " << b;
            }
        }
    }
    EXPECT_GT(differ, 0u);
    std::cout << "[ figures  ] cells differing from the register made by hand: " << differ
              << ", of them in GX " << gx << "\n";
}

TEST_F(RealEditions, DiffOfTheTwoEditions) {
    ToolRun r = runTool({"diff", "--clean", "--cut", older.string(), newer.string()});
    EXPECT_EQ(r.status, 1) << r.err.substr(0, 2000);
    EXPECT_EQ(r.out.rfind("549 rows added, 505 rows removed, 4612 rows changed, 151 price "
                          "changes",
                          0),
              0u)
        << r.out.substr(0, 300);
    // Either edition against itself: the same.
    r = runTool({"diff", "--clean", "--cut", newer.string(), newer.string()});
    EXPECT_EQ(r.status, 0);
}

}  // namespace
}  // namespace vadem::testing
