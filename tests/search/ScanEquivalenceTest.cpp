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

void expectColumnSameAsPlain(const DrugTable& table, Column c, const FoldedColumn& col,
                             const std::vector<std::string>& needles) {
    {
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

void expectSameAsPlainOnce(const DrugTable& table, const SearchIndex& index,
                           const std::vector<std::string>& needles) {
    for (Column c : kAllColumns)
        expectColumnSameAsPlain(table, c, index.folded(c), needles);
}

// Every kernel this processor has, the plain one included.
void expectSameAsPlain(const DrugTable& table, const std::vector<std::string>& needles) {
    for (const ScanKernel* kernel : availableKernels()) {
        SCOPED_TRACE(std::string(kernel->name) + " kernel");
        const SearchIndex index(table, *kernel);
        expectSameAsPlainOnce(table, index, needles);
    }
}

// One column built with every kind of lookup beside it, with and without letter sets:
// each must answer as the plain rules do.
void expectEveryLayoutSameAsPlain(const DrugTable& table, Column c,
                                  const std::vector<std::string>& needles) {
    using Extra = FoldedColumn::Extra;
    using Letters = FoldedColumn::Letters;
    for (const ScanKernel* kernel : availableKernels()) {
        for (Extra extra :
             {Extra::None, Extra::PrefixOrder, Extra::SharedValues, Extra::PairSets}) {
            for (Letters letters : {Letters::Kept, Letters::None}) {
                SCOPED_TRACE(std::string(kernel->name) + " kernel, layout " +
                             std::to_string(static_cast<int>(extra)) +
                             (letters == Letters::Kept ? " with letters" : " without letters"));
                expectColumnSameAsPlain(table, c, FoldedColumn(table, c, *kernel, extra, letters),
                                        needles);
            }
        }
    }
}

// The whole-column marking and the listing of a row set, kernel by kernel, against the
// rows found one by one.
void expectMarkSameAsPlain(const DrugTable& table, Column c,
                           const std::vector<std::string>& needles) {
    const FoldedColumn col(table, c, plainKernel());
    std::vector<std::uint32_t> start(kRowCount + 2);
    std::vector<std::uint64_t> ends(col.bytes().size() / 64 + 1, 0);
    for (int r = 1; r <= kRowCount + 1; ++r) {
        start[static_cast<std::size_t>(r)] =
            r <= kRowCount ? col.offset(r) : static_cast<std::uint32_t>(col.bytes().size());
        if (r > 1) {
            const std::size_t sep = start[static_cast<std::size_t>(r)] - 1;
            ends[sep / 64] |= std::uint64_t{1} << (sep % 64);
        }
    }
    const PackedColumn packed{col.bytes().data(), start.data(), ends.data()};
    for (const ScanKernel* kernel : availableKernels()) {
        for (const std::string& n : needles) {
            const std::string f = foldAscii(n);
            if (f.empty() || f.find('\n') != std::string::npos) continue;
            SCOPED_TRACE(std::string(kernel->name) + " kernel, needle " + n);
            RowBits found{};
            kernel->mark(packed, f, found);
            Rows rows{-1};  // listing appends
            kernel->list(found, rows);
            Rows plain = plainContaining(table, c, n);
            plain.insert(plain.begin(), -1);
            EXPECT_EQ(rows, plain);
        }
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
    const std::vector<std::string> needles = {"a",
                                              "ab",
                                              "AB",
                                              "xa",
                                              "bx",
                                              "a\nb",
                                              "\n",
                                              "~",
                                              "\xD8",
                                              "\xA7",
                                              "\xD8\xA7",
                                              "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxb",
                                              "k",
                                              "last row ab",
                                              "",
                                              "xAbx",
                                              "xxxxAbxxxx",
                                              "xxxxxxA",
                                              std::string(1, '\0'),
                                              std::string("b\0", 2)};
    expectSameAsPlain(table, needles);
    expectEveryLayoutSameAsPlain(table, Column::TX, needles);
    expectMarkSameAsPlain(table, Column::TX, needles);
}

TEST(ScanEquivalenceTest, SampleRegister) {
    DrugTable table;
    ASSERT_TRUE(loadDrugTable(VADEM_BIN_DIR "/../data", table).ok());
    const std::vector<std::string> needles = {
        "a", "am", "amox", "CILLIN", "tab", "+", "1995", "PHARMA", "zqxj", " ", "-", "\xD8\xA7"};
    expectSameAsPlain(table, needles);
    // The generic names and companies repeat (one layout), the trade names do not.
    for (Column c : {Column::GX, Column::CX, Column::ID})
        expectEveryLayoutSameAsPlain(table, c, needles);
    for (Column c : {Column::TX, Column::RX, Column::CX})
        expectMarkSameAsPlain(table, c, needles);
    const SearchIndex index(table);
    // Exact equality, letter case counting, over the columns with and without distinct
    // names kept: a name, the same name in other letter case, nothing, an empty text.
    for (Column c : {Column::GX, Column::CX, Column::COLX}) {
        std::string name(table.cell(c, 1));
        std::string upper = name;
        for (char& ch : upper)
            ch = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch;
        for (const std::string& text : {name, upper, std::string("zqxj"), std::string()}) {
            Rows plain;
            for (int r = 1; r <= kRowCount; ++r) {
                if (table.cell(c, r) == text) plain.push_back(r);
            }
            EXPECT_EQ(index.equalTo(c, text), plain) << columnName(c) << " / " << text;
        }
    }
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
