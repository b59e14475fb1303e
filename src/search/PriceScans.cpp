#include "search/PriceScans.h"

#include "search/Scans.h"
#include "search/TextRules.h"

namespace vadem::search {
namespace {

Rows namedPricedAt(const SearchIndex& index, double price) {
    const FoldedColumn& tx = index.folded(Column::TX);
    Rows rows;
    for (int r = 1; r <= kRowCount; ++r) {
        if (!tx.empty(r) && index.price(r) == price) rows.push_back(r);
    }
    return rows;
}

}  // namespace

Rows pricedAt(const SearchIndex& index, double price, FormFilter form) {
    Rows rows = namedPricedAt(index, price);
    applyFormFilter(index, rows, form);
    return rows;
}

Rows pricedAtWithName(const SearchIndex& index, double price, std::string_view namePart) {
    Rows rows = namedPricedAt(index, price);
    index.folded(Column::TX).keepContaining(rows, foldAscii(namePart));
    return rows;
}

Rows pricedAround(const SearchIndex& index, double middle, double span,
                  std::optional<std::string_view> namePart) {
    // The bounds as the user's arithmetic has them: sum and difference, in doubles.
    const double upper = middle + span;
    const double lower = middle - span;
    const FoldedColumn& tx = index.folded(Column::TX);
    Rows rows;
    for (int r = 1; r <= kRowCount; ++r) {
        if (tx.empty(r)) continue;
        const double price = index.price(r);
        if (lower <= price && price <= upper) rows.push_back(r);
    }
    if (namePart) tx.keepContaining(rows, foldAscii(*namePart));
    return rows;
}

}  // namespace vadem::search
