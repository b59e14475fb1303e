/*
 * Tests the register comparison. registrationKey normalizes an id; diffRegisters pairs the rows of
 * an old and a new register into added, removed and changed rows; percentText and
 * priceChangesInOrder rank price moves; describeDiff and diffCsv write the result as a report and
 * as CSV. Registers are built from short Row tables with the untested columns filled. The DiffTool
 * fixture runs the command-line tool on imported folders and CSV files and checks exit status and
 * messages. TwoEditions compares the diff of two list files, when they are present, with a count
 * made by a reader written only for the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TempFolder.h"
#include "data/PublishedList.h"
#include "data/RegisterDiff.h"

namespace vadem::testing {
namespace {

using data::RegisterText;

// The cells a test cares about; the other columns hold "g", "tab" and so on, or nothing at
// all in an empty row.
struct Row {
    // cx and pak default to "Z" and "x", so a row that names only id, trade name and price still
    // has the same CX and PakX in both registers.
    std::string id, tx, px, cx = "Z", pak = "x", gtin;
};

// Builds a register column by column, one cell per row, plus one GTIN per row. A row whose id,
// trade name, price and CX are all empty becomes an entirely empty row. Any other row gets "x" in
// every untested column and its own values in ID, TX, PX, CX and PakX.
RegisterText registerOf(const std::vector<Row>& rows) {
    RegisterText reg;
    for (const Row& r : rows) {
        const bool empty = r.id.empty() && r.tx.empty() && r.px.empty() && r.cx.empty();
        for (Column c : kAllColumns) {
            std::string cell = empty ? "" : "x";
            if (c == Column::ID) cell = r.id;
            if (c == Column::TX) cell = r.tx;
            if (c == Column::PX) cell = r.px;
            if (c == Column::CX) cell = r.cx;
            // PakX takes the row's pak only for a non-empty row, so kEmpty's default pak of "x"
            // cannot make that row non-empty.
            if (c == Column::PakX && !empty) cell = r.pak;
            reg.columns[static_cast<std::size_t>(c)].push_back(cell);
        }
        reg.gtin.push_back(r.gtin);
    }
    return reg;
}

// Setting cx to "" overrides the default "Z", which is what makes this row count as empty in
// registerOf.
const Row kEmpty{"", "", "", ""};

// Blanks are dropped and ASCII letters are upper-cased. Each run of digits becomes its value
// without leading zeros, so "024-0102-022" becomes "24-102-22", and a run of only zeros becomes
// "0". Separators such as '-' and '/' are kept.
TEST(Diff, TheRegistrationIdAsEditionsWriteIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"602221678", "602221678"},
        {"0602221678", "602221678"},
        {"24-102-22", "24-102-22"},
        {"024-0102-022", "24-102-22"},
        {" 24 - 102-22\t", "24-102-22"},
        {"h0012345", "H12345"},
        {"12/2005", "12/2005"},
        {"100-0", "100-0"},  // a number that is 0 stays a number
        {"000", "0"},
        {"", ""},
        {"\xD8\xA7"
         "01",
         "\xD8\xA7"
         "1"},  // bytes that are no ASCII letter are kept
    };
    for (const auto& [id, key] : cases)
        EXPECT_EQ(data::registrationKey(id), key) << id;
    // Because separators and digit runs survive, ids that differ only in where their numbers
    // split, or in a digit, keep different keys.
    EXPECT_NE(data::registrationKey("12/2005"), data::registrationKey("12/205"));
    EXPECT_NE(data::registrationKey("1-22005"), data::registrationKey("12/2005"));
    EXPECT_NE(data::registrationKey("10"), data::registrationKey("100"));
}

// Row numbers in added, removed and changed count from 1. The cases give the pairing order within
// one key: GTIN first, then identical rows, then same name, pack size and price, then name alone,
// then pack size and price, then cell order. Names compare without case or blanks, and prices
// compare as numbers, so "9.00" matches "9". A pair whose text still differs is listed as changed.
TEST(Diff, AProductIsTheSameProductAcrossEditions) {
    using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;
    struct Case {
        const char* what;
        std::vector<Row> before, after;
        std::vector<std::size_t> added, removed;
        Pairs changed;  // (old row, new row)
    };
    const Case cases[] = {
        {"the same rows",
         {{"1", "A", "5"}, {"2", "B", "6"}},
         {{"1", "A", "5"}, {"2", "B", "6"}},
         {},
         {},
         {}},
        {"rows in another order are the same products",
         {{"1", "A", "5"}, {"2", "B", "6"}},
         {{"2", "B", "6"}, {"1", "A", "5"}},
         {},
         {},
         {}},
        {"a new id is another product", {{"1", "A", "5"}}, {{"9", "A", "5"}}, {1}, {1}, {}},
        {"a renamed product has changed",
         {{"1", "A", "5"}},
         {{"1", "A 10 mg", "5"}},
         {},
         {},
         {{1, 1}}},
        {"the id as another edition writes it",
         {{"602221678", "Eylea", "5"}, {"ab-07-1", "B", "6"}},
         {{" AB-7-01", "B", "6"}, {"0602221678", "EYLEA", "5"}},
         {},
         {},
         {{2, 1}, {1, 2}}},
        {"rows of one id are paired by trade name, case and blanks aside",
         {{"1", "Alpha", "5"}, {"1", "Beta", "6"}},
         {{"1", " BETA", "7"}, {"1", "alpha", "8"}},
         {},
         {},
         {{2, 1}, {1, 2}}},
        {"rows of one id that are the same in both are paired first",
         {{"1", "A", "5", "X"}, {"1", "A", "5", "Y"}},
         {{"1", "A", "5", "Y"}, {"1", "a", "5", "X"}},
         {},
         {},
         {{1, 2}}},
        {"and by the same name, pack size and price before the name alone",
         {{"1", "A", "5"}, {"1", "A", "9"}},
         {{"1", "A ", "9.00"}, {"1", "a", "5"}},
         {},
         {},
         {{2, 1}, {1, 2}}},
        {"then by pack size and price",
         {{"1", "A", "5", "Z", "10"}, {"1", "B", "7", "Z", "20"}},
         {{"1", "C", "7.00", "Z", "20"}, {"1", "D", "5", "Z", "10"}},
         {},
         {},
         {{2, 1}, {1, 2}}},
        {"then in the order of their cells, not of their rows",
         {{"1", "B", "1"}, {"1", "A", "2"}},
         {{"1", "C", "3"}, {"1", "D", "4"}},
         {},
         {},
         {{2, 1}, {1, 2}}},
        {"an id carried once more in the old register: the row without a pair is removed",
         {{"1", "A", "5"}, {"2", "B", "1"}, {"1", "Ab", "6"}},
         {{"1", "AB", "6"}, {"2", "B", "1"}},
         {},
         {1},
         {{3, 1}}},
        {"a GTIN pairs the rows of an id first",
         {{"1", "A", "5", "Z", "x", "111"}, {"1", "B", "6", "Z", "x", "222"}},
         {{"1", "B", "5", "Z", "x", "111"}, {"1", "A", "6", "Z", "x", "222"}},
         {},
         {},
         {{1, 1}, {2, 2}}},
        {"empty rows are no products",
         {{"1", "A", "5"}, kEmpty, kEmpty, {"2", "B", "6"}},
         {{"1", "A", "5"}, {"2", "B", "6"}, kEmpty},
         {},
         {},
         {}},
        {"a row without an id is known by its trade name",
         {{"", "A", "5"}, {"", "B", "6"}},
         {{"", "b", "7"}, {"", "C", "6"}},
         {2},
         {1},
         {{2, 1}}},
        {"a row with an empty trade name is known by its id",
         {{"1", "", "5", "X"}},
         {{"1", "", "5", "Y"}},
         {},
         {},
         {{1, 1}}},
        {"everything new", {}, {{"1", "A", "5"}, {"2", "B", "6"}}, {1, 2}, {}, {}},
    };
    // Each case is run three times: as written, with the new rows reversed, and with the two
    // registers swapped. The pairs must be the same every time.
    for (const auto& c : cases) {
        const data::RegisterDiff d = data::diffRegisters(registerOf(c.before), registerOf(c.after));
        EXPECT_EQ(d.added, c.added) << c.what;
        EXPECT_EQ(d.removed, c.removed) << c.what;
        Pairs changed;
        for (const auto& ch : d.changed)
            changed.emplace_back(ch.oldRow, ch.newRow);
        EXPECT_EQ(changed, c.changed) << c.what;
        // same() holds only when nothing is added, removed or changed.
        EXPECT_EQ(d.same(), c.added.empty() && c.removed.empty() && c.changed.empty()) << c.what;

        // Neither the order of the rows nor which register comes first changes the pairs.
        std::vector<Row> reversed(c.after.rbegin(), c.after.rend());
        // Row k of the reversed register is row n + 1 - k of the original; with n = 2, reversed
        // row 1 maps back to 2. The mapped lists are sorted because the diff lists rows in the new
        // register's order.
        const std::size_t n = reversed.size();
        const data::RegisterDiff r =
            data::diffRegisters(registerOf(c.before), registerOf(reversed));
        std::vector<std::size_t> added;
        for (std::size_t row : r.added)
            added.push_back(n + 1 - row);
        std::sort(added.begin(), added.end());
        EXPECT_EQ(added, c.added) << c.what << ", rows reversed";
        // The old register is untouched by the reversal, so removed must match exactly, order
        // included.
        EXPECT_EQ(r.removed, c.removed) << c.what << ", rows reversed";
        Pairs turned;
        for (const auto& ch : r.changed)
            turned.emplace_back(ch.oldRow, n + 1 - ch.newRow);
        std::sort(turned.begin(), turned.end());
        Pairs expected = c.changed;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(turned, expected) << c.what << ", rows reversed";
        // Swapping the registers turns added into removed and back, and each pair (old, new) into
        // (new, old).
        const data::RegisterDiff back =
            data::diffRegisters(registerOf(c.after), registerOf(c.before));
        EXPECT_EQ(back.added, c.removed) << c.what << ", turned round";
        EXPECT_EQ(back.removed, c.added) << c.what << ", turned round";
        Pairs swapped;
        for (const auto& ch : back.changed)
            swapped.emplace_back(ch.newRow, ch.oldRow);
        std::sort(swapped.begin(), swapped.end());
        EXPECT_EQ(swapped, expected) << c.what << ", turned round";
    }
}

// The change is taken over the size of the old price, with a sign and one decimal: -2 to -1 is +1
// over 2, "+50.0%". A zero old price gives "from 0" in either direction. Huge results switch to
// exponent form: 1 to 1e70 is "+1.00e+72%". An infinite new price, from 1e308 * 10, prints
// "+inf%".
TEST(Diff, PercentHasOneDecimalAndRisesArePositive) {
    struct Case {
        double before, after;
        std::string text;
    };
    const Case cases[] = {
        {10, 11, "+10.0%"},
        {3, 2, "-33.3%"},
        {15, 15.01, "+0.1%"},
        {0.5, 0.75, "+50.0%"},
        {1, 3, "+200.0%"},
        {12.5, 0, "-100.0%"},
        {-2, -1, "+50.0%"},
        {0, 5, "from 0"},
        {0, -5, "from 0"},
        // An absurd price is shown whole, percent sign and all.
        {1, 1e70, "+1.00e+72%"},
        {1, 1e308 * 10, "+inf%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(data::percentText(c.before, c.after), c.text) << c.before << " to " << c.after;
    }
}

// Rises come before falls, largest first. A rise from 0 ranks above every rise and a fall from 0
// below every fall. Equal percents order by amount, so row 4's +10 comes before row 1's +1. Row 5
// differs only in how its price is written, so it counts as changed (7) but not as a price change
// (6).
TEST(Diff, PriceChangesGoLargestRiseFirst) {
    // (old price, new price) of rows 1..n, and the order of rows expected.
    const std::vector<std::pair<std::string, std::string>> prices = {
        {"10", "11"},    // +10%
        {"10", "5"},     // -50%
        {"0", "1"},      // from 0: no percent, above every rise
        {"100", "110"},  // +10% too, by more money
        {"4", "4.00"},   // the same price written otherwise: no price change
        {"8", "7.6"},    // -5%
        {"0", "-1"},     // from 0 downwards: below every fall
    };
    std::vector<Row> before, after;
    for (std::size_t i = 0; i < prices.size(); ++i) {
        before.push_back({std::to_string(i + 1), "T", prices[i].first});
        after.push_back({std::to_string(i + 1), "T", prices[i].second});
    }
    const data::RegisterDiff d = data::diffRegisters(registerOf(before), registerOf(after));
    std::vector<std::size_t> order;
    for (const auto* c : data::priceChangesInOrder(d))
        order.push_back(c->newRow);
    EXPECT_EQ(order, (std::vector<std::size_t>{3, 4, 1, 6, 2, 7}));
    EXPECT_EQ(d.changed.size(), 7u);
    EXPECT_EQ(d.priceChanges(), 6u);
}

// The report opens with counts, singular or plural. Then come price changes in ranked order, added
// and removed rows with their row number, name, id and price, and finally other column changes
// with old and new text. Row 2's "20" to "20.00" keeps its value, so it falls under other changes.
// Row 3 appears twice: its price change in the price section, its CX change under other changes.
TEST(Diff, TheReportGoesSummaryPricesAddedRemovedOthers) {
    const RegisterText before = registerOf({{"1", "A", "10.00"},
                                            {"2", "B, syrup", "20"},
                                            {"3", "C", "5", "X"},
                                            {"4", "D", "8"},
                                            {"5", "E", "0"}});
    const RegisterText after = registerOf({{"1", "A", "11.00"},
                                           {"2", "B, syrup", "20.00"},
                                           {"3", "C", "4", "Y"},
                                           {"6", "F", "3"},
                                           {"5", "E", "2"}});
    const data::RegisterDiff d = data::diffRegisters(before, after);
    EXPECT_EQ(data::describeDiff(d, before, after),
              "1 row added, 1 row removed, 4 rows changed, 3 price changes\n"
              "\n"
              "Price changes:\n"
              "  E (ID 5): 0 \xE2\x86\x92 2 (from 0)\n"
              "  A (ID 1): 10.00 \xE2\x86\x92 11.00 (+10.0%)\n"
              "  C (ID 3): 5 \xE2\x86\x92 4 (-20.0%)\n"
              "\n"
              "Added:\n"
              "  row 4: F (ID 6), price 3\n"
              "\n"
              "Removed:\n"
              "  row 4: D (ID 4), price 8\n"
              "\n"
              "Other changes:\n"
              "  row 2: B, syrup (ID 2): PX \"20\" \xE2\x86\x92 \"20.00\"\n"
              "  row 3: C (ID 3): CX \"X\" \xE2\x86\x92 \"Y\"\n");
    // The CSV uses CRLF line ends and one line per changed column. The name with a comma is
    // quoted, and added and removed rows leave column, old and new empty.
    EXPECT_EQ(data::diffCsv(d, before, after),
              "change,ID,TX,column,old,new\r\n"
              "changed,5,E,PX,0,2\r\n"
              "changed,1,A,PX,10.00,11.00\r\n"
              "changed,3,C,PX,5,4\r\n"
              "added,6,F,,,\r\n"
              "removed,4,D,,,\r\n"
              "changed,2,\"B, syrup\",PX,20,20.00\r\n"
              "changed,3,C,CX,X,Y\r\n");
    // A register compared with itself gives only the summary line, and only the header in CSV.
    const data::RegisterDiff none = data::diffRegisters(before, before);
    EXPECT_EQ(data::describeDiff(none, before, before),
              "0 rows added, 0 rows removed, 0 rows changed, 0 price changes\n");
    EXPECT_EQ(data::diffCsv(none, before, before), "change,ID,TX,column,old,new\r\n");
}

// Each call creates a register folder from a CSV file and expects the import to succeed.
class DiffTool : public TempFolderTest {
protected:
    // A register folder imported from `csv`, and the CSV file itself.
    fs::path folder(const std::string& name, const std::string& csv) {
        writeBytes(root / (name + ".csv"), csv);
        ToolRun r = runTool({"import", (root / (name + ".csv")).string(), (root / name).string()});
        EXPECT_EQ(r.status, 0) << r.err;
        return root / name;
    }
};

// Exit status 0 means the registers are the same, 1 that they differ, and 2 any error: bad
// arguments, a missing column or file, or unwritable output. A folder and the CSV it came from
// compare as the same. Output and error are checked by substring, and an empty expected string
// always matches.
TEST_F(DiffTool, FoldersAndCsvFilesAnswerZeroOneOrTwo) {
    const std::string header = "GX,TX,PX,RX,PakX,COLX,LicTypeX,ID,UT,CX\n";
    const fs::path old = folder("old", header + "g,A,10.00,1995,20,,L,1,tab,Z\n");
    folder("new", header + "g,A,12.50,1995,20,,L,1,tab,Z\ng,N,3,2026,1,,L,2,tab,Z\n");
    // The same register as a CSV file in Windows-1256 with semicolons, as a spreadsheet saves.
    writeBytes(root / "old-1256.csv",
               "GX;TX;PX;RX;PakX;COLX;LicTypeX;ID;UT;CX\n"
               "g;A;10.00;1995;20;;L;1;tab;Z\n"
               ";\xC7;;;;;;;;\n");
    // Clears any copy from an earlier run, so "broken" holds exactly the files of old minus GX.
    fs::remove_all(root / "broken");
    fs::copy(old, root / "broken");
    fs::remove(root / "broken" / "GX");
    writeBytes(root / "bad.csv", "GX,TX\n");

    // Paths are joined by plain string concatenation under root.
    const std::string s = root.string() + "/";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, err;  // found in standard output and error
    };
    const Case cases[] = {
        {{"diff", s + "old", s + "old.csv"}, 0, "0 rows added, 0 rows removed", ""},
        {{"diff", s + "old", s + "new"},
         1,
         "1 row added, 0 rows removed, 1 row changed, 1 price change\n\nPrice changes:\n"
         "  A (ID 1): 10.00 \xE2\x86\x92 12.50 (+25.0%)",
         ""},
        {{"diff", "--csv", s + "new.csv", s + "old"}, 1, "removed,2,N,,,\r\n", ""},
        {{"diff", s + "old-1256.csv", s + "old"},
         1,
         "Removed:\n  row 2: \xD8\xA7 (ID )\n",
         "read as Windows-1256 text, since it is not UTF-8, cells separated by semicolons"},
        {{"diff", s + "broken", s + "old"}, 2, "", "GX: missing"},
        {{"diff", s + "old", s + "bad.csv"}, 2, "", "bad.csv: line 1: column PX is missing"},
        {{"diff", s + "old", s + "nothing-here"}, 2, "", "cannot read"},
        {{"diff", s + "old"}, 2, "", "diff needs OLD and NEW"},
        {{"diff", "--encoding", "latin-1", s + "old", s + "new"}, 2, "", "--encoding is utf-8"},
        {{"diff", s + "old", s + "new", "--encoding"}, 2, "", "--encoding needs a value"},
        {{"diff", "--help"}, 0, "0602221678 is 602221678", ""},
    };
    for (const auto& c : cases) {
        ToolRun r = runTool(c.args);
        const std::string what = ::testing::PrintToString(c.args);
        EXPECT_EQ(r.status, c.status) << what << "\n" << r.out << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << what << "\n" << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << what << "\n" << r.err;
    }

    // Output that cannot be written is no answer to whether they differ.
    std::ostream unwritable(nullptr);
    std::ostringstream err;
    EXPECT_EQ(data::runDataTool({"diff", s + "old", s + "new"}, unwritable, err), 2);
    EXPECT_NE(err.str().find("cannot write to standard output"), std::string::npos) << err.str();
}

// Two editions of the authority's list, three months apart: what diff reports through the
// program's reading agrees with a count made from the files' own columns RegisterNumber and
// Public price, with nothing of the program's.
class TwoEditions : public ::testing::Test {
protected:
    // Runs only when both list files exist in the source tree; otherwise the test is skipped with
    // the path it looked in.
    void SetUp() override {
        const fs::path raw =
            fs::path(VADEM_SOURCE_DIR) / ".." / "shared" / "real-registers" / "sa" / "raw";
        older = raw / "SFDAMapping-ed54_07Dec2025.csv";
        newer = raw / "SFDAMapping-ed57_02Mar2026.csv";
        if (!fs::exists(older) || !fs::exists(newer)) GTEST_SKIP() << "no editions at " << raw;
    }

    // The two columns of every data line, read with a CSV reader of the test's own.
    struct Line {
        std::string id, price;
    };
    // Strips a leading byte-order mark, then splits on commas and LF outside quotes. A doubled
    // quote inside quotes adds one quote, and CR outside quotes is dropped. The first record is
    // the header, used to find the two columns by name.
    static std::vector<Line> linesOf(const fs::path& file) {
        std::string text = readBytes(file);
        if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
        std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
        bool quoted = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            auto& field = records.back().back();
            if (quoted) {
                if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else if (c == '"') {
                    quoted = false;
                } else {
                    field += c;
                }
            } else if (c == '"') {
                quoted = true;
            } else if (c == ',') {
                records.back().emplace_back();
            } else if (c == '\n') {
                records.emplace_back(1);
            } else if (c != '\r') {
                field += c;
            }
        }
        // A final line break leaves one empty record behind; it is removed so it does not count as
        // a data line.
        if (records.back().size() == 1 && records.back()[0].empty()) records.pop_back();
        const auto& header = records[0];
        // A name missing from the header yields header.size(), which the check below catches.
        const auto at = [&](const std::string& name) {
            return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) -
                                            header.begin());
        };
        const std::size_t id = at("RegisterNumber"), price = at("Public price");
        EXPECT_LT(std::max(id, price), header.size());
        std::vector<Line> out;
        for (std::size_t r = 1; r < records.size(); ++r)
            out.push_back({records[r].at(id), records[r].at(price)});
        return out;
    }

    // The id by the rule, written apart from the program's: upper case, no blanks, and each
    // number as its value.
    static std::string idOf(const std::string& id) {
        std::string out, number;
        auto flush = [&] {
            if (number.empty()) return;
            const std::size_t first = number.find_first_not_of('0');
            out += first == std::string::npos ? "0" : number.substr(first);
            number.clear();
        };
        for (char c : id) {
            if (std::isspace(static_cast<unsigned char>(c))) continue;
            if (std::isdigit(static_cast<unsigned char>(c))) {
                number += c;
                continue;
            }
            flush();
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        flush();
        return out;
    }

    // Reads through the program's own mapper with cleaning and cutting on and the encoding
    // detected. On failure it shows up to 2000 characters of the messages and returns an empty
    // register.
    static data::RegisterText read(const fs::path& file) {
        data::PublishedListMapper mapper(data::SourceOptions{.clean = true, .cut = true});
        std::ostringstream told;
        auto read =
            data::readRegisterFile(file.string(), data::CsvEncoding::Detect, mapper, "", told);
        EXPECT_TRUE(read.has_value()) << told.str().substr(0, 2000);
        return read ? data::registerText(read->cells) : data::RegisterText{};
    }

    fs::path older, newer;
};

// Prices are parsed as numbers with strtod, so "10" and "10.00" are equal. For example, an id with
// old prices {5, 6} and new {6, 7, 8} pairs min(2, 3) = 2 lines. They share only 6, so one of the
// two moved.
TEST_F(TwoEditions, TheFiguresAgreeWithACountFromTheFiles) {
    // Per id, the prices of its lines; the lines of an id in both editions are in both as
    // many times as the fewer of them, and as many of those moved as their prices (as
    // numbers) do not have in common.
    std::map<std::string, std::pair<std::multiset<double>, std::multiset<double>>> byId;
    const std::vector<Line> was = linesOf(older), is = linesOf(newer);
    for (const Line& l : was)
        byId[idOf(l.id)].first.insert(std::strtod(l.price.c_str(), nullptr));
    for (const Line& l : is)
        byId[idOf(l.id)].second.insert(std::strtod(l.price.c_str(), nullptr));
    std::size_t both = 0, moved = 0;
    std::set<std::string> movedIds;
    for (const auto& [id, prices] : byId) {
        const std::size_t paired = std::min(prices.first.size(), prices.second.size());
        std::vector<double> same;
        std::set_intersection(prices.first.begin(), prices.first.end(), prices.second.begin(),
                              prices.second.end(), std::back_inserter(same));
        both += paired;
        moved += paired - std::min(paired, same.size());
        // An id joins movedIds when at least one of its paired lines has a price not shared with
        // the other edition.
        if (paired > same.size()) movedIds.insert(id);
    }

    const data::RegisterText before = read(older), after = read(newer);
    // The program's reading must keep exactly the files' data lines, cleaning and cutting
    // included.
    ASSERT_EQ(before.rows(), was.size());
    ASSERT_EQ(after.rows(), is.size());
    const data::RegisterDiff d = data::diffRegisters(before, after);
    // Every row not added or removed is paired, so both editions hold as many paired rows as the
    // independent count.
    EXPECT_EQ(after.rows() - d.added.size(), both);
    EXPECT_EQ(before.rows() - d.removed.size(), both);
    EXPECT_EQ(d.added.size(), is.size() - both);
    EXPECT_EQ(d.removed.size(), was.size() - both);
    EXPECT_EQ(d.priceChanges(), moved);
    std::set<std::string> programIds;
    std::vector<std::string> names;
    // The ids of the program's price changes are normalized by the test's own rule, so they can be
    // compared with movedIds.
    for (const data::RowChange* c : data::priceChangesInOrder(d)) {
        programIds.insert(idOf(std::string(after.cell(Column::ID, c->newRow))));
        names.emplace_back(after.cell(Column::TX, c->newRow));
    }
    EXPECT_EQ(programIds, movedIds);
    // Two known products must be among the price changes.
    for (const char* name : {"EYLEA 40 MG/ML SOLUTION FOR INJECTION", "VYNDAMAX"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    // The figures the README states.
    std::cout << "[ figures  ] December to March: " << both << " in both, " << d.added.size()
              << " added, " << d.removed.size() << " removed, " << d.changed.size() << " changed, "
              << d.priceChanges() << " price changes\n";
    // Fixed figures for these two files.
    EXPECT_EQ(both, 6810u);
    EXPECT_EQ(moved, 151u);

    // The list sorted otherwise (here by trade name, last first) pairs the same products.
    std::vector<std::size_t> order(after.rows());
    for (std::size_t r = 0; r < order.size(); ++r)
        order[r] = r;
    const auto& tx = after.columns[static_cast<std::size_t>(Column::TX)];
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return tx[a] > tx[b]; });
    data::RegisterText sorted;
    for (std::size_t c = 0; c < sorted.columns.size(); ++c) {
        for (std::size_t r : order)
            sorted.columns[c].push_back(after.columns[c][r]);
    }
    const data::RegisterDiff s = data::diffRegisters(before, sorted);
    EXPECT_EQ(s.added.size(), d.added.size());
    EXPECT_EQ(s.removed, d.removed);
    EXPECT_EQ(s.changed.size(), d.changed.size());
    EXPECT_EQ(s.priceChanges(), d.priceChanges());
}

}  // namespace
}  // namespace vadem::testing
