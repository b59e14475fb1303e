// The vectorised column scans give exactly what the plain text rules give row by row,
// on the sample register and on cells made to trip a block scan (hits across cell
// borders, at the very end, in every alignment).
#include <gtest/gtest.h>

#include "catalogue/DrugTableLoader.h"
#include "search/AlternativeScans.h"
#include "search/FinderScans.h"
#include "search/ScanKernels.h"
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

Rows plainContainingAll(const DrugTable& t, Column c, const std::vector<std::string>& needles) {
    Rows rows;
    for (int r = 1; r <= kRowCount; ++r) {
        bool all = true;
        for (const std::string& n : needles)
            all = all && contains(t.cell(c, r), n);
        if (all) rows.push_back(r);
    }
    return rows;
}

void expectSameAsPlainOnce(const DrugTable& table, const SearchIndex& index,
                           const std::vector<std::string>& needles) {
    for (Column c : kAllColumns) {
        const FoldedColumn& col = index.folded(c);
        for (const std::string& n : needles) {
            const Rows plain = plainContaining(table, c, n);
            EXPECT_EQ(col.containing(foldAscii(n)), plain) << columnName(c) << " / " << n;
            Rows all = col.nonEmpty();
            col.keepContaining(all, foldAscii(n));  // every row a candidate
            EXPECT_EQ(all, plain) << columnName(c) << " / " << n;
            Rows few(plain.begin(), plain.begin() + std::min<std::size_t>(plain.size(), 50));
            Rows expected = few;
            col.keepContaining(few, foldAscii(n));  // a few candidates
            EXPECT_EQ(few, expected) << columnName(c) << " / " << n;
            Rows begins;
            for (int r = 1; r <= kRowCount; ++r) {
                if (beginsWith(table.cell(c, r), n)) begins.push_back(r);
            }
            EXPECT_EQ(col.beginningWith(foldAscii(n)), begins) << columnName(c) << n;
            // Several texts at once, as the segment searches ask: one letter beside longer
            // texts, so that the letter masks and the kernels both decide.
            for (const std::string& other : {std::string("a"), std::string("b"), needles[1]}) {
                EXPECT_EQ(col.containingAll({foldAscii(n), foldAscii(other)}),
                          plainContainingAll(table, c, {n, other}))
                    << columnName(c) << " / " << n << " + " << other;
            }
        }
    }
}

// Every kernel this processor has, the plain one included.
void expectSameAsPlain(const DrugTable& table, const std::vector<std::string>& needles) {
    for (const ScanKernel* kernel : availableKernels()) {
        SCOPED_TRACE(std::string(kernel->name) + " kernel");
        const SearchIndex index(table, *kernel);
        expectSameAsPlainOnce(table, index, needles);
    }
}

TEST(ScanEquivalenceTest, CraftedCellsInEveryAlignment) {
    DrugTable table;
    // Cells of every length 0..70 around one hit, so that hits fall at every offset of a
    // 32-byte block, at cell ends, and next to the separator; repeated over the whole
    // column. Bytes that share a mask bit ('~', NUL, the second byte of an
    // Arabic letter) sit beside bytes with bits of their own.
    std::vector<std::string> cells;
    for (int len = 0; len < 70; ++len) {
        for (int at = 0; at + 2 <= len; at += 7) {
            std::string cell(static_cast<std::size_t>(len), 'x');
            cell.replace(static_cast<std::size_t>(at), 2, "Ab");
            cells.push_back(cell);
        }
        cells.push_back(std::string(static_cast<std::size_t>(len), 'a'));
    }
    cells.push_back("ends with a");
    cells.push_back("b starts");  // "a" + separator + "b" must not match "a\nb"
    cells.push_back("line\nbreak inside");
    cells.push_back("tilde~ and " + std::string(1, '\0') + " nul");
    cells.push_back("\xD8\xA7\xD9\x84 arabic");
    int row = 1;
    for (; row < kRowCount - 2000; ++row)
        table.setCell(Column::TX, row, cells[static_cast<std::size_t>(row) % cells.size()]);
    for (std::size_t i = 0; i < cells.size(); ++i)
        table.setCell(Column::TX, row++, cells[i]);
    table.setCell(Column::TX, kRowCount, "last row ab");
    expectSameAsPlain(table, {"a", "ab", "AB", "xa", "bx", "a\nb", "\n", "~", "\xD8", "\xA7",
                              "\xD8\xA7", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxb", "k",
                              "last row ab", "", std::string(1, '\0'), std::string("b\0", 2)});
}

TEST(ScanEquivalenceTest, SampleRegister) {
    DrugTable table;
    ASSERT_TRUE(loadDrugTable(VADEM_BIN_DIR "/../data", table).ok());
    expectSameAsPlain(table, {"a", "am", "amox", "CILLIN", "tab", "+", "1995", "PHARMA", "zqxj",
                              " ", "-", "\xD8\xA7"});
    const SearchIndex index(table);
    for (int max = 0; max <= 4; ++max) {
        Rows plain;
        for (int r = 1; r <= kRowCount; ++r) {
            const std::string_view g = table.cell(Column::GX, r);
            if (!g.empty() && countPlusSigns(g) <= max) plain.push_back(r);
        }
        EXPECT_EQ(ingredientCountRows(index, max), plain) << max;
    }
    for (const char* letter : {"A", "b", "Z", "AB", ""}) {
        Rows plain;
        for (int r = 1; r <= kRowCount; ++r) {
            const std::string_view t = table.cell(Column::TX, r);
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
