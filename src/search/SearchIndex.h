#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/DrugTable.h"

namespace vadem::search {

using Rows = std::vector<int>;

// Scans use AVX2 where the processor has it. Tests switch it off to check the portable
// path on machines that have it.
void useScalarScansOnly(bool on);

// A column laid out for scanning: every cell A-Z case folded, one after another in one
// buffer, so that a scan is a block search over contiguous bytes instead of 13000
// separate strings. Built once, after loading; the table is read-only from then on.
class FoldedColumn final {
public:
    FoldedColumn() = default;
    FoldedColumn(const DrugTable& table, Column column);

    std::string_view cell(int row) const {
        return std::string_view(bytes_).substr(start_[row], start_[row + 1] - start_[row] - 1);
    }
    bool empty(int row) const { return start_[row + 1] - start_[row] == 1; }
    // The whole folded column, and where row `row` starts in it (its cell runs to one
    // byte before the next row's start).
    std::string_view bytes() const {
        return std::string_view(bytes_).substr(0, start_[kRowCount + 1]);
    }
    std::uint32_t offset(int row) const { return start_[row]; }

    // Rows (ascending) whose cell contains `folded` (already folded). An empty needle
    // finds every non-empty cell.
    Rows containing(std::string_view folded) const;
    // Keeps the rows of `rows` whose cell contains `folded`.
    void keepContaining(Rows& rows, std::string_view folded) const;
    // Rows whose non-empty cell begins with `folded`.
    Rows beginningWith(std::string_view folded) const;
    // Rows whose cell is not empty.
    Rows nonEmpty() const;

private:
    std::string bytes_;                 // cells, each followed by one separator byte
    std::vector<std::uint32_t> start_;  // start_[r] = offset of row r; start_[kRowCount+1] = end
};

// What the searches scan: the table itself for exact comparisons, folded copies of the
// columns searched by *contains*, and the numeric value of every price.
class SearchIndex final {
public:
    explicit SearchIndex(const DrugTable& table);

    const DrugTable& table() const { return *table_; }
    const std::string& cell(Column c, int row) const { return table_->cell(c, row); }
    const FoldedColumn& folded(Column c) const { return folded_[static_cast<std::size_t>(c)]; }
    double price(int row) const { return prices_[static_cast<std::size_t>(row)]; }

    // Rows whose cell equals `text` exactly (letter case counting).
    Rows equalTo(Column c, std::string_view text) const;
    // Rows whose column `a` contains `foldedA` and whose column `b` contains `foldedB`
    // (both already folded), in ascending order.
    Rows containingBoth(Column a, std::string_view foldedA, Column b,
                        std::string_view foldedB) const;

private:
    const DrugTable* table_;
    std::array<FoldedColumn, kColumnCount> folded_;
    std::vector<double> prices_;
};

}  // namespace vadem::search
