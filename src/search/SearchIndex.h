#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/DrugTable.h"
#include "search/ScanKernels.h"

namespace vadem::search {

// A column laid out for scanning: every cell A-Z case folded, one after another in one
// buffer, so that a scan is a block search over contiguous bytes instead of 13000
// separate strings. Beside it, for each letter, the set of rows whose cell holds it (one
// bit a row): "which names hold an 'a'" is one set read, and a row without every letter
// of a text cannot hold the text. Built once, after loading; read-only from then.
class FoldedColumn final {
public:
    // What the column keeps besides: nothing; its rows in the order of their cells' first
    // bytes, so that a prefix search reads only the rows that begin with the prefix; or
    // its distinct cells, for a column of a few hundred names repeated over the rows,
    // where searching each name once and then mapping rows to names reads far less.
    // Or, for a column of many different names, for each of 128 groups of letter pairs the
    // rows that hold a pair of the group: a row without every pair of a text cannot hold
    // the text.
    enum class Extra { None, PrefixOrder, SharedValues, PairSets };

    // Whether the column keeps its letter sets: a column only ever compared whole needs
    // none, and every page the index touches costs start-up time.
    enum class Letters { Kept, None };

    FoldedColumn() = default;
    FoldedColumn(const DrugTable& table, Column column, const ScanKernel& kernel,
                 Extra extra = Extra::None, Letters letters = Letters::Kept);

    std::string_view cell(int row) const { return packed().cell(row); }
    bool empty(int row) const { return !hasRow(nonEmpty_.data(), row); }
    // The whole folded column, and where row `row` starts in it (its cell runs to one
    // byte before the next row's start).
    std::string_view bytes() const {
        return std::string_view(bytes_).substr(0, start_[kRowCount + 1]);
    }
    std::uint32_t offset(int row) const { return start_[static_cast<std::size_t>(row)]; }

    // The letters of a text as the masks record them; a cell can only contain the text
    // when it holds all of these.
    static std::uint64_t lettersOf(std::string_view folded);
    // Whether the mask alone answers "contains `folded`" exactly (one byte of its own bit).
    static bool maskDecides(std::string_view folded);
    // Whether row `row`'s cell holds every letter of `letters` (true for none).
    bool holdsLetters(int row, std::uint64_t letters) const;

    // Rows (ascending) whose cell contains `folded` (already folded). An empty needle
    // finds every non-empty cell.
    Rows containing(std::string_view folded) const { return containingAll({folded}); }
    // Rows whose cell contains every one of the texts (already folded).
    Rows containingAll(std::initializer_list<std::string_view> folded) const;
    // Keeps the rows of `rows` whose cell contains `folded`.
    void keepContaining(Rows& rows, std::string_view folded) const;
    // When the column keeps its distinct cells and `folded` is not empty: sets `rows` to
    // the rows whose folded cell is `folded` and answers true; else answers false.
    bool equalRows(std::string_view folded, Rows& rows) const;
    // Rows whose non-empty cell begins with `folded`.
    Rows beginningWith(std::string_view folded) const;
    // Rows whose cell is not empty.
    Rows nonEmpty() const;
    const RowBits& nonEmptyRows() const { return nonEmpty_; }

private:
    template <class CellAt>
    void build(CellAt cellAt, bool letters);
    void buildPrefixOrder();
    void buildSharedValues();
    // The distinct cells (numbered from 1) that contain every one of the texts.
    Rows valuesContaining(std::initializer_list<std::string_view> folded) const;
    // Those of `candidates` whose cell is one of `values`.
    RowBits rowsWithValues(const Rows& values, const RowBits& candidates) const;

    PackedColumn packed() const { return {bytes_.data(), start_.data(), ends_.data()}; }
    // Whether this column's letter sets alone answer "contains `folded`".
    bool lettersDecide(std::string_view folded) const {
        return !letterRows_.empty() && maskDecides(folded);
    }
    // The non-empty rows whose cell holds every letter of `letters`.
    RowBits rowsHolding(std::uint64_t letters) const;
    // Narrows `rows` to those that hold every letter pair of `folded` (with PairSets).
    void keepPairs(RowBits& rows, std::string_view folded) const;
    void buildPairSets();
    const std::uint64_t* letterRows(int bit) const {
        return letterRows_.data() + static_cast<std::size_t>(bit) * kRowWords;
    }

    const ScanKernel* kernel_ = nullptr;
    Extra extra_ = Extra::None;
    std::string bytes_;                      // cells, each followed by one separator byte
    std::vector<std::uint32_t> start_;       // start_[r] = offset of row r; [kRowCount+1] = end
    std::vector<std::uint64_t> ends_;        // one bit a byte: set for the separators
    std::vector<std::uint64_t> letterRows_;  // per letter bit: the rows holding it (or none)
    RowBits nonEmpty_{};
    std::vector<char> first_;  // per row: the first folded byte (any, when empty)
    // With Extra::PrefixOrder: every non-empty row once, as its first six folded bytes read
    // as a big-endian number (zeros after a shorter cell) above its row number, sorted.
    std::vector<std::uint64_t> prefixKeys_;
    // With Extra::PairSets: per group of letter pairs, the rows holding one (kRowWords each).
    std::vector<std::uint64_t> pairRows_;
    // With Extra::SharedValues, when the column has few distinct cells: those cells, each
    // once, packed as the column is (value v from valueStart_[v]), and per row which of
    // them its cell is (0 for an empty cell; rows up to a whole last word of RowBits).
    std::string valueBytes_;
    std::vector<std::uint32_t> valueStart_;
    std::vector<std::uint16_t> valueOf_;
    // The rows of each value in ascending order, value v's from rowsFrom_[v] to
    // rowsFrom_[v + 1]: a name asked for exactly (the alternatives) lists its rows at once.
    std::vector<std::uint16_t> rowsByValue_;
    std::vector<std::uint32_t> rowsFrom_;
};

// What the searches scan: the table itself for exact comparisons, folded copies of the
// columns searched by *contains*, and the numeric value of every price.
class SearchIndex final {
public:
    // The kernel is the fastest the processor has unless a test asks for another.
    explicit SearchIndex(const DrugTable& table, const ScanKernel& kernel = bestKernel());

    const DrugTable& table() const { return *table_; }
    std::string_view cell(Column c, int row) const { return table_->cell(c, row); }
    const FoldedColumn& folded(Column c) const { return folded_[static_cast<std::size_t>(c)]; }
    // 0 for the rows after kRowCount up to a whole last word of RowBits.
    double price(int row) const { return prices_[static_cast<std::size_t>(row)]; }
    // CountPlusSigns of the generic name, at most kManyPlusSigns (which stands for that many
    // or more); 0 for the rows after kRowCount up to a whole last word of RowBits.
    int plusSigns(int row) const { return plusSigns_[static_cast<std::size_t>(row)]; }
    static constexpr int kManyPlusSigns = 255;
    const ScanKernel& kernel() const { return *kernel_; }

    // Rows whose cell equals `text` exactly (letter case counting).
    Rows equalTo(Column c, std::string_view text) const;
    // Rows whose column `a` contains `foldedA` and whose column `b` contains `foldedB`
    // (both already folded), in ascending order.
    Rows containingBoth(Column a, std::string_view foldedA, Column b,
                        std::string_view foldedB) const;

private:
    const DrugTable* table_;
    const ScanKernel* kernel_;
    std::array<FoldedColumn, kColumnCount> folded_;
    std::vector<double> prices_;
    std::vector<std::uint8_t> plusSigns_;
};

}  // namespace vadem::search
