#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/LargeBlock.h"

namespace vadem {

// The ten columns, in the order the loader reads their files.
enum class Column { GX, TX, PX, RX, PakX, COLX, LicTypeX, ID, UT, CX };

inline constexpr int kColumnCount = 10;
inline constexpr int kRowCount = 13000;
inline constexpr std::array<Column, kColumnCount> kAllColumns = {
    Column::GX,   Column::TX,       Column::PX, Column::RX, Column::PakX,
    Column::COLX, Column::LicTypeX, Column::ID, Column::UT, Column::CX};

// File and column name ("GX", "TX", ...).
std::string_view columnName(Column c);

// The in-memory register: ten parallel text columns, rows 1 to 13000 (no row 0).
// A row number is a product's identity. Read-only once loaded.
//
// Each column is one run of bytes: the cells one after another, each followed by a line
// feed, and where each row's cell starts and how long it is. A whole load costs no
// allocation per cell, and a scan reads contiguous bytes. The columns and the row spans lie
// in large blocks the table owns (LargeBlock: huge pages where the system grants them),
// handed out front to back and given back only with the table; a fresh table owns none, so
// making one costs nothing.
class DrugTable final {
public:
    DrugTable();
    ~DrugTable();
    DrugTable(const DrugTable& other);
    DrugTable& operator=(const DrugTable& other);
    DrugTable(DrugTable&& other) noexcept;
    // A swap: the table moved from is left holding this one's former rows, whole.
    DrugTable& operator=(DrugTable&& other) noexcept;

    // Row must be within 1..kRowCount. The view stays valid until the column is changed.
    std::string_view cell(Column c, int row) const {
        const auto ci = static_cast<std::size_t>(c);
        const Span& span = spans_[ci * kRows + static_cast<std::size_t>(row)];
        return {columns_[ci].data + span.start, span.length};
    }
    void setCell(Column c, int row, std::string_view text);
    // Makes `cells` rows 1..n of the column and empties the rows after them.
    void assignColumn(Column c, const std::vector<std::string>& cells);
    // The same, written straight into the column: `writeCell(row, out)` writes row's text at
    // `out` and returns its length, for rows 1..n (n at most kRowCount); `size` is the length
    // of all n texts together, which the texts written must not exceed. The column is then
    // one allocation, written once and touched once.
    template <class WriteCell>
    void fillColumn(Column c, int n, std::size_t size, const WriteCell& writeCell) {
        const auto ci = static_cast<std::size_t>(c);
        n = std::min(n, kRowCount);
        Span* spans = ownSpans() + ci * kRows;
        // A column filled again (a register read again) reuses its room when it fits, so
        // reloading does not grow the table.
        const std::size_t need = size + static_cast<std::size_t>(n) + 1;
        Bytes& column = columns_[ci];
        char* out = column.capacity >= need ? column.data : allocate(need);
        std::size_t at = 0;
        out[at++] = '\n';
        for (int r = 1; r <= n; ++r) {
            const std::size_t length = writeCell(r, out + at);
            spans[r] = {static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(length)};
            at += length;
            out[at++] = '\n';
        }
        column = {out, at, std::max(column.capacity, at)};
        clearRowsAfter(spans, n, extent_[ci]);
        extent_[ci] = n;
    }

    // The highest row whose trade name equals text exactly (case counts), 0 when none.
    // An empty text finds the last row whose trade name is empty.
    int lookupTradeName(std::string_view text) const;

    // No row after this one holds text in any column (rows only ever set are counted, so
    // it is an upper bound that costs nothing to ask).
    int extent() const;

    // Rows whose trade name is not empty: the number of products in the register.
    int productCount() const;

    // The memory the table holds, in bytes (its blocks, whether written yet or not).
    std::size_t heldBytes() const;

private:
    static constexpr std::size_t kRows = kRowCount + 1;  // no row 0, but it is there
    static constexpr std::size_t kAllSpans = kColumnCount * kRows;

    // Where a row's cell lies in its column's bytes; an empty row is {0, 0}.
    struct Span {
        std::uint32_t start;
        std::uint32_t length;
    };
    struct Bytes {
        char* data;            // byte 0 is '\n', so that an empty row's {0, 0} lies in it
        std::size_t size;      // in use
        std::size_t capacity;  // from data on, this column's own
    };

    void reset() noexcept;  // to a fresh table's state, giving nothing back
    void swap(DrugTable& other) noexcept;
    // The row spans of all ten columns (kColumnCount runs of kRows), made the table's own:
    // until then they are shared zeros.
    Span* ownSpans();
    // `bytes` bytes for the table, at the front of what is free in its last block.
    char* allocate(std::size_t bytes);
    static void clearRowsAfter(Span* spans, int n, int oldExtent);

    static Span noSpans_[kAllSpans];  // a fresh table's, shared

    Span* spans_;
    std::array<Bytes, kColumnCount> columns_;
    std::array<int, kColumnCount> extent_{};  // highest row ever set, per column
    std::vector<LargeBlock> blocks_;
    std::size_t used_ = 0;  // of the last block
};

}  // namespace vadem
