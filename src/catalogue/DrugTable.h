#pragma once

#include <array>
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
class DrugTable final {
public:
    DrugTable();

    // Row must be within 1..kRowCount.
    const std::string& cell(Column c, int row) const {
        return columns_[static_cast<std::size_t>(c)][static_cast<std::size_t>(row)];
    }
    void setCell(Column c, int row, std::string text);
    // Makes `cells` rows 1..n of the column and empties the rows after them.
    void assignColumn(Column c, std::vector<std::string> cells);

    // The highest row whose trade name equals text exactly (case counts), 0 when none.
    // An empty text finds the last row whose trade name is empty.
    int lookupTradeName(std::string_view text) const;

    // No row after this one holds text in any column (rows only ever set are counted, so
    // it is an upper bound that costs nothing to ask).
    int extent() const;

    // Rows whose trade name is not empty: the number of products in the register.
    int productCount() const;

private:
    std::array<std::vector<std::string>, kColumnCount> columns_;
    std::array<int, kColumnCount> extent_{};  // highest row ever set, per column
};

}  // namespace vadem
