#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/DrugTable.h"
#include "data/RegisterCsv.h"

// What changed between two copies of the register: the products added, removed and
// changed, and the prices that moved.
namespace vadem::data {

// A register as text: ten columns of UTF-8 cells, rows 1 to n (index 0 is row 1), n the last
// row holding any text.
struct RegisterText {
    std::array<std::vector<std::string>, kColumnCount> columns;
    std::size_t rows() const { return columns[0].size(); }
    // Row from 1 to rows().
    std::string_view cell(Column c, std::size_t row) const {
        return columns[static_cast<std::size_t>(c)][row - 1];
    }
};

RegisterText registerText(const DrugTable& table);
// Decodes the Windows-1256 cells import produces.
RegisterText registerText(const EncodedRegister& cells);

struct CellChange {
    Column column;
    std::string before, after;
};

// A product found in both registers whose cells differ.
struct RowChange {
    std::size_t oldRow = 0, newRow = 0;  // from 1
    std::vector<CellChange> cells;       // in column order, the price among them
    // The price as the program reads it (LeadingNumber) moved; a price whose text changed
    // but not its value is only a changed cell.
    bool priceMoved = false;
    double oldPrice = 0, newPrice = 0;
};

struct RegisterDiff {
    std::vector<std::size_t> added;    // rows of the new register, in order
    std::vector<std::size_t> removed;  // rows of the old register, in order
    std::vector<RowChange> changed;    // in the new register's row order
    bool same() const { return added.empty() && removed.empty() && changed.empty(); }
    std::size_t priceChanges() const;
};

// Rows are matched by registration id and trade name together: the k-th row carrying a pair
// in `before` matches the k-th row carrying it in `after`. Rows without any text are no
// products and match nothing.
RegisterDiff diffRegisters(const RegisterText& before, const RegisterText& after);

// The change of a price in percent, rising positive; +-infinity from a price of 0.
double percentChange(double before, double after);
// "+10.0%", "-2.5%"; "from 0" when there is no percent.
std::string percentText(double before, double after);

// The changes whose price moved, largest rise first (by percent, then by amount, then in
// row order).
std::vector<const RowChange*> priceChangesInOrder(const RegisterDiff& diff);

// The report for people: a summary line, then the price changes, the added rows, the
// removed rows and the other changed cells.
std::string describeDiff(const RegisterDiff& diff, const RegisterText& before,
                         const RegisterText& after);

// One CSV line per difference under the header change,ID,TX,column,old,new, in the order of
// the report; an added or removed row is one line with the column empty.
std::string diffCsv(const RegisterDiff& diff, const RegisterText& before,
                    const RegisterText& after);

}  // namespace vadem::data
