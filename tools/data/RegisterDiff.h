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
    // Each row's GTIN (index 0 is row 1), where a row has one. The register has no GTIN
    // column yet, so nothing fills this; once something does, diffRegisters pairs the rows of
    // one registration id by it first. A row past its end has none.
    std::vector<std::string> gtin;
    std::size_t rows() const { return columns[0].size(); }
    // Row from 1 to rows().
    std::string_view cell(Column c, std::size_t row) const {
        return columns[static_cast<std::size_t>(c)][row - 1];
    }
    std::string_view gtinOf(std::size_t row) const {
        return row <= gtin.size() ? std::string_view(gtin[row - 1]) : std::string_view();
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

// The registration id as it names a product from one edition to the next: an authority
// writes one id differently in different editions (`0602221678` for `602221678`, another
// letter case, a blank), so letters are upper-cased, blanks dropped and every run of digits
// read without its leading zeros. The rest (`-`, `/`) stays: `12/2005` is not `1-22005`.
std::string registrationKey(std::string_view id);

// A product is the same product in both registers when its registration id is, compared by
// registrationKey (a row without an id is known by its trade name instead). The trade name is
// no part of it: a product renamed, or written in capitals, has changed. Among the rows of one
// id, pairs are made in this order, each step among the rows the earlier left unpaired:
// the same GTIN; the same cells; the same trade name (letter case and blanks aside), pack size
// and price; the same trade name; the same pack size and price; then the rest, each side in
// the order of its cells. Row order plays no part. Rows without any text are no products.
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
