#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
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

    // Row must be within 1..kRowCount. The view stays valid until the column is changed.
    std::string_view cell(Column c, int row) const {
        const Store& s = columns_[static_cast<std::size_t>(c)];
        const auto r = static_cast<std::size_t>(row);
        return {s.bytes.data() + s.start[r], s.length[r]};
    }
    void setCell(Column c, int row, std::string_view text);
    // Makes `cells` rows 1..n of the column and empties the rows after them.
    void assignColumn(Column c, const std::vector<std::string>& cells);
    // The same, straight into the column: `appendCell(row, bytes)` appends row's text to
    // `bytes` for rows 1..n (n at most kRowCount), and `size` is the length of all n texts
    // together, so that the column is one allocation, written once and touched once.
    template <class AppendCell>
    void fillColumn(Column c, int n, std::size_t size, const AppendCell& appendCell) {
        Store& s = columns_[static_cast<std::size_t>(c)];
        n = std::min(n, kRowCount);
        s.bytes.clear();
        s.bytes.reserve(size + static_cast<std::size_t>(n) + 1);
        s.bytes += '\n';
        for (int r = 1; r <= n; ++r) {
            const auto at = static_cast<std::uint32_t>(s.bytes.size());
            s.start[static_cast<std::size_t>(r)] = at;
            appendCell(r, s.bytes);
            s.length[static_cast<std::size_t>(r)] = static_cast<std::uint32_t>(s.bytes.size()) - at;
            s.bytes += '\n';
        }
        clearRowsAfter(s, n, extent_[static_cast<std::size_t>(c)]);
        extent_[static_cast<std::size_t>(c)] = n;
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
    struct Store {
        std::string bytes;                  // cells, each followed by '\n'; byte 0 is '\n'
        std::vector<std::uint32_t> start;   // per row; empty rows point at byte 0
        std::vector<std::uint32_t> length;  // per row
    };
    void clearRowsAfter(Store& s, int n, int oldExtent);

    std::array<Store, kColumnCount> columns_;
    std::array<int, kColumnCount> extent_{};  // highest row ever set, per column
};

}  // namespace vadem
