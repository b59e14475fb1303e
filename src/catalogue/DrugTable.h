#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
// Each column is one buffer: the cells one after another, each followed by a line feed,
// and where each row's cell starts and how long it is. A whole load costs one allocation
// per column instead of one per cell, and a scan reads contiguous bytes.
class DrugTable final {
public:
    DrugTable();
    DrugTable(const DrugTable&) = default;
    DrugTable& operator=(const DrugTable&) = default;
    DrugTable(DrugTable&&) = default;
    // A swap: the table moved from is left holding this one's former rows, whole.
    DrugTable& operator=(DrugTable&& other) noexcept {
        bytes_.swap(other.bytes_);
        spans_ = std::move(other.spans_);
        extent_.swap(other.extent_);
        return *this;
    }

    // Row must be within 1..kRowCount. The view stays valid until the column is changed.
    std::string_view cell(Column c, int row) const {
        const auto ci = static_cast<std::size_t>(c);
        const Span& span = spans_.of(ci)[static_cast<std::size_t>(row)];
        return {bytes_[ci].data() + span.start, span.length};
    }
    void setCell(Column c, int row, std::string_view text);
    // Makes `cells` rows 1..n of the column and empties the rows after them.
    void assignColumn(Column c, const std::vector<std::string>& cells);
    // The same, straight into the column: `appendCell(row, bytes)` appends row's text to
    // `bytes` for rows 1..n (n at most kRowCount), and `size` is the length of all n texts
    // together, so that the column is one allocation, written once and touched once.
    template <class AppendCell>
    void fillColumn(Column c, int n, std::size_t size, const AppendCell& appendCell) {
        const auto ci = static_cast<std::size_t>(c);
        std::string& bytes = bytes_[ci];
        Span* spans = spans_.of(ci);
        n = std::min(n, kRowCount);
        bytes.clear();
        bytes.reserve(size + static_cast<std::size_t>(n) + 1);
        bytes += '\n';
        for (int r = 1; r <= n; ++r) {
            const auto at = static_cast<std::uint32_t>(bytes.size());
            appendCell(r, bytes);
            spans[r] = {at, static_cast<std::uint32_t>(bytes.size()) - at};
            bytes += '\n';
        }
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

private:
    // Where a row's cell lies in its column's bytes; an empty row is {0, 0}.
    struct Span {
        std::uint32_t start;
        std::uint32_t length;
    };
    // The spans of every row of all ten columns, in one block that starts zeroed: a block
    // this large comes as untouched zero pages, so a fresh table costs no writing and no
    // memory until its rows are set (the program makes one before the register is read).
    class Spans {
    public:
        Spans();
        Spans(const Spans& other);
        Spans& operator=(const Spans& other);
        // What is moved from keeps a block (a fresh one costs no more than a call), so a
        // table moved from still reads as a table.
        Spans(Spans&& other) : Spans() { block_.swap(other.block_); }
        Spans& operator=(Spans&& other) noexcept {  // a swap
            block_.swap(other.block_);
            return *this;
        }
        Span* of(std::size_t column) { return block_.get() + column * kRows; }
        const Span* of(std::size_t column) const { return block_.get() + column * kRows; }

    private:
        static constexpr std::size_t kRows = kRowCount + 1;  // no row 0, but it is there
        struct Free {
            void operator()(Span* p) const;
        };
        std::unique_ptr<Span[], Free> block_;
    };
    void clearRowsAfter(Span* spans, int n, int oldExtent);

    std::array<std::string, kColumnCount> bytes_;  // cells, each followed by '\n'; byte 0 is '\n'
    Spans spans_;
    std::array<int, kColumnCount> extent_{};  // highest row ever set, per column
};

}  // namespace vadem
