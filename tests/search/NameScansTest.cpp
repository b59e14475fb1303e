/*
 * Checks segmentRows, which lists the rows of a SearchIndex column that match three text segments,
 * in two forms: with a hook called for each row that can stop the scan, and without one. The first
 * test compares both forms over every column, changed index 0 to 2 and mix of segment texts, then
 * spot checks a few results. The second test shows that a hook returning false ends the scan with
 * no result at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/NameScans.h"

namespace vadem::search {
namespace {

// The row-by-row scan (with its hook) and the block scan must agree for every box and
// every mix of filled and empty segments.
TEST(NameScansTest, RowByRowScanAgreesWithTheBlockScan) {
    // Only rows 1 to 5 and the last row are filled; every other row stays empty.
    DrugTable table;
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"Alpha Tab", "amoxicillin + clavulanic acid"},
        {"BETA cap", "Clavulanic Acid"},
        {"", "amoxicillin"},
        {"alphabet syr", ""},
        {"Gamma tab", "AMOXICILLIN"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        table.setCell(Column::TX, static_cast<int>(i) + 1, rows[i].first);
        table.setCell(Column::GX, static_cast<int>(i) + 1, rows[i].second);
    }
    table.setCell(Column::TX, kRowCount, "last alpha tab");
    table.setCell(Column::GX, kRowCount, "acid");
    const SearchIndex index(table);

    const std::vector<std::string> texts = {"", "a", "TAB", "acid", "zz"};
    int compared = 0;
    for (Column column : {Column::GX, Column::TX}) {
        for (int changed = 0; changed < 3; ++changed) {
            for (const auto& a : texts) {
                for (const auto& b : texts) {
                    for (const auto& c : texts) {
                        const Segments s{a, b, c};
                        // The hook here always returns true, so the scan must visit every row and
                        // call it once per row.
                        int calls = 0;
                        auto byRow = segmentRows(index, column, changed, s,
                                                 [&calls] { return ++calls > 0; });
                        ASSERT_TRUE(byRow.has_value());
                        EXPECT_EQ(calls, kRowCount);
                        EXPECT_EQ(*byRow, segmentRows(index, column, changed, s))
                            << columnName(column) << changed << " [" << a << "][" << b << "][" << c
                            << "]";
                        ++compared;
                    }
                }
            }
        }
    }
    ASSERT_GT(compared, 0);

    // Spot checks of the rules the two share.
    EXPECT_EQ(segmentRows(index, Column::GX, 2, {"", "", "acid"}), (Rows{1, 2, kRowCount}));
    EXPECT_EQ(segmentRows(index, Column::GX, 1, {"", "acid", ""}), Rows{});
    EXPECT_EQ(segmentRows(index, Column::TX, 2, {"alpha", "tab", ""}), Rows{});
    // Adding LAST drops row 1, Alpha Tab, leaving only the last row, whose name holds all three
    // texts.
    EXPECT_EQ(segmentRows(index, Column::TX, 2, {"alpha", "tab", "LAST"}), (Rows{kRowCount}));
}

TEST(NameScansTest, RowByRowScanStopsWhereTheHookSays) {
    DrugTable table;
    table.setCell(Column::GX, 1, "acid");
    table.setCell(Column::GX, 50, "acid");
    const SearchIndex index(table);
    int calls = 0;
    auto rows =
        segmentRows(index, Column::GX, 2, {"", "", "acid"}, [&calls] { return ++calls < 10; });
    EXPECT_FALSE(rows.has_value());
    EXPECT_EQ(calls, 10);  // stopped at once, no further row visited
}

}  // namespace
}  // namespace vadem::search
