#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "TempFolder.h"
#include "data/RegisterDiff.h"

namespace vadem::testing {
namespace {

using data::RegisterText;

// The cells a test cares about; the other columns hold "g", "tab" and so on, or nothing at
// all in an empty row.
struct Row {
    std::string id, tx, px, cx = "Z";
};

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
            reg.columns[static_cast<std::size_t>(c)].push_back(cell);
        }
    }
    return reg;
}

const Row kEmpty{"", "", "", ""};

TEST(Diff, RowsAreMatchedByIdAndTradeNameTogether) {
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
        {"a new id for a trade name is another product",
         {{"1", "A", "5"}},
         {{"9", "A", "5"}},
         {1},
         {1},
         {}},
        {"a new trade name for an id is another product",
         {{"1", "A", "5"}},
         {{"1", "A 10 mg", "5"}},
         {1},
         {1},
         {}},
        {"the k-th row of a pair matches the k-th",
         {{"1", "A", "5"}, {"1", "A", "6"}},
         {{"1", "A", "6"}, {"1", "A", "5"}},
         {},
         {},
         {{1, 1}, {2, 2}}},
        {"a pair carried once more in the old register: its last row is removed",
         {{"1", "A", "5"}, {"2", "B", "1"}, {"1", "A", "6"}},
         {{"1", "A", "5"}, {"2", "B", "1"}},
         {},
         {3},
         {}},
        {"empty rows are no products",
         {{"1", "A", "5"}, kEmpty, kEmpty, {"2", "B", "6"}},
         {{"1", "A", "5"}, {"2", "B", "6"}, kEmpty},
         {},
         {},
         {}},
        {"a row with an empty trade name is matched by its id",
         {{"1", "", "5", "X"}},
         {{"1", "", "5", "Y"}},
         {},
         {},
         {{1, 1}}},
        {"everything new", {}, {{"1", "A", "5"}, {"2", "B", "6"}}, {1, 2}, {}, {}},
    };
    for (const auto& c : cases) {
        const data::RegisterDiff d = data::diffRegisters(registerOf(c.before), registerOf(c.after));
        EXPECT_EQ(d.added, c.added) << c.what;
        EXPECT_EQ(d.removed, c.removed) << c.what;
        Pairs changed;
        for (const auto& ch : d.changed)
            changed.emplace_back(ch.oldRow, ch.newRow);
        EXPECT_EQ(changed, c.changed) << c.what;
        EXPECT_EQ(d.same(), c.added.empty() && c.removed.empty() && c.changed.empty()) << c.what;
    }
}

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
    EXPECT_EQ(data::diffCsv(d, before, after),
              "change,ID,TX,column,old,new\r\n"
              "changed,5,E,PX,0,2\r\n"
              "changed,1,A,PX,10.00,11.00\r\n"
              "changed,3,C,PX,5,4\r\n"
              "added,6,F,,,\r\n"
              "removed,4,D,,,\r\n"
              "changed,2,\"B, syrup\",PX,20,20.00\r\n"
              "changed,3,C,CX,X,Y\r\n");
    const data::RegisterDiff none = data::diffRegisters(before, before);
    EXPECT_EQ(data::describeDiff(none, before, before),
              "0 rows added, 0 rows removed, 0 rows changed, 0 price changes\n");
    EXPECT_EQ(data::diffCsv(none, before, before), "change,ID,TX,column,old,new\r\n");
}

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

TEST_F(DiffTool, FoldersAndCsvFilesAnswerZeroOneOrTwo) {
    const std::string header = "GX,TX,PX,RX,PakX,COLX,LicTypeX,ID,UT,CX\n";
    const fs::path old = folder("old", header + "g,A,10.00,1995,20,,L,1,tab,Z\n");
    folder("new", header + "g,A,12.50,1995,20,,L,1,tab,Z\ng,N,3,2026,1,,L,2,tab,Z\n");
    // The same register as a CSV file in Windows-1256 with semicolons, as a spreadsheet saves.
    writeBytes(root / "old-1256.csv",
               "GX;TX;PX;RX;PakX;COLX;LicTypeX;ID;UT;CX\n"
               "g;A;10.00;1995;20;;L;1;tab;Z\n"
               ";\xC7;;;;;;;;\n");
    fs::remove_all(root / "broken");
    fs::copy(old, root / "broken");
    fs::remove(root / "broken" / "GX");
    writeBytes(root / "bad.csv", "GX,TX\n");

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
        {{"diff", "--help"}, 0, "the k-th row carrying a", ""},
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

}  // namespace
}  // namespace vadem::testing
