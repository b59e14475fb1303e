// The vectorised column scans give exactly what the plain text rules give row by row,
// on the sample register and on cells made to trip a block scan (hits across cell
// borders, at the very end, in every alignment).
#include <gtest/gtest.h>

#include "catalogue/DrugTableLoader.h"
#include "search/AlternativeScans.h"
#include "search/FinderScans.h"
#include "search/SearchIndex.h"
#include "search/TextRules.h"

namespace vadem::search {
namespace {

Rows plainContaining(const DrugTable& t, Column c, std::string_view needle) {
    Rows rows;
    for (int r = 1; r <= kRowCount; ++r) {
        if (contains(t.cell(c, r), needle)) rows.push_back(r);
    }
    return rows;
}

void expectSameAsPlainOnce(const DrugTable& table, const SearchIndex& index,
                           const std::vector<std::string>& needles) {
    for (Column c : kAllColumns) {
        for (const std::string& n : needles) {
            const Rows plain = plainContaining(table, c, n);
            EXPECT_EQ(index.folded(c).containing(foldAscii(n)), plain)
                << columnName(c) << " / " << n;
            Rows all = index.folded(c).nonEmpty();
            index.folded(c).keepContaining(all, foldAscii(n));  // the whole-column path
            EXPECT_EQ(all, plain) << columnName(c) << " / " << n;
            Rows few(plain.begin(), plain.begin() + std::min<std::size_t>(plain.size(), 50));
            Rows expected = few;
            index.folded(c).keepContaining(few, foldAscii(n));  // the row-by-row path
            EXPECT_EQ(few, expected) << columnName(c) << " / " << n;
            Rows begins;
            for (int r = 1; r <= kRowCount; ++r) {
                if (beginsWith(table.cell(c, r), n)) begins.push_back(r);
            }
            EXPECT_EQ(index.folded(c).beginningWith(foldAscii(n)), begins) << columnName(c) << n;
        }
    }
}

// Both the vectorised and the portable scans.
void expectSameAsPlain(const DrugTable& table, const SearchIndex& index,
                       const std::vector<std::string>& needles) {
    for (bool scalar : {false, true}) {
        SCOPED_TRACE(scalar ? "portable scans" : "vectorised scans");
        useScalarScansOnly(scalar);
        expectSameAsPlainOnce(table, index, needles);
    }
    useScalarScansOnly(false);
}

TEST(ScanEquivalenceTest, CraftedCellsInEveryAlignment) {
    DrugTable table;
    // Cells of every length 0..70 around one hit, so that hits fall at every offset of a
    // 32-byte block, at cell ends, and next to the separator.
    int row = 1;
    for (int len = 0; len < 70; ++len) {
        for (int at = 0; at + 2 <= len; at += 7) {
            std::string cell(static_cast<std::size_t>(len), 'x');
            cell.replace(static_cast<std::size_t>(at), 2, "Ab");
            table.setCell(Column::TX, row++, cell);
        }
        table.setCell(Column::TX, row++, std::string(static_cast<std::size_t>(len), 'a'));
    }
    table.setCell(Column::TX, row++, "ends with a");
    table.setCell(Column::TX, row++, "b starts");  // "a" + separator + "b" must not match "a\nb"
    table.setCell(Column::TX, row++, "line\nbreak inside");
    table.setCell(Column::TX, kRowCount, "last row ab");
    SearchIndex index(table);
    expectSameAsPlain(
        table, index,
        {"a", "ab", "AB", "xa", "bx", "a\nb", "\n", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxb", "k",
         "last row ab", "", std::string(1, '\0'), std::string("b\0", 2)});
}

TEST(ScanEquivalenceTest, SampleRegister) {
    DrugTable table;
    ASSERT_TRUE(loadDrugTable(VADEM_BIN_DIR "/../data", table).ok());
    SearchIndex index(table);
    expectSameAsPlain(
        table, index,
        {"a", "am", "amox", "CILLIN", "tab", "+", "1995", "PHARMA", "zqxj", " ", "-"});
    for (int max = 0; max <= 4; ++max) {
        Rows plain;
        for (int r = 1; r <= kRowCount; ++r) {
            const std::string& g = table.cell(Column::GX, r);
            if (!g.empty() && countPlusSigns(g) <= max) plain.push_back(r);
        }
        EXPECT_EQ(ingredientCountRows(index, max), plain) << max;
    }
    for (const char* letter : {"A", "b", "Z", "AB", ""}) {
        Rows plain;
        for (int r = 1; r <= kRowCount; ++r) {
            const std::string& t = table.cell(Column::TX, r);
            if (!t.empty() && t.substr(0, 1) == letter && std::string(letter).size() == 1 &&
                contains(t, "tab")) {
                plain.push_back(r);
            }
        }
        EXPECT_EQ(finderProducts(index, letter, "tab"), plain) << letter;
    }
}

}  // namespace
}  // namespace vadem::search
