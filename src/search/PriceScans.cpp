#include "search/PriceScans.h"

#include <cstdint>

#include "search/Scans.h"
#include "search/TextRules.h"

namespace vadem::search {
namespace {

// Rows with a trade name whose price passes `test`, in one pass without a branch per row.
template <class Test>
Rows namedPriced(const SearchIndex& index, Test test) {
    const RowBits& named = index.folded(Column::TX).nonEmptyRows();
    RowBits found{};
    for (std::size_t w = 0; w < kRowWords; ++w) {
        std::uint64_t got = 0;
        for (unsigned b = 0; b < 64; ++b)
            got |= std::uint64_t{test(index.price(static_cast<int>(w * 64 + b)))} << b;
        found[w] = got & named[w];
    }
    Rows rows;
    index.kernel().list(found, rows);
    return rows;
}

Rows namedPricedAt(const SearchIndex& index, double price) {
    return namedPriced(index, [price](double p) { return p == price; });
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
    Rows rows = namedPriced(index, [lower, upper](double p) { return lower <= p && p <= upper; });
    const FoldedColumn& tx = index.folded(Column::TX);
    if (namePart) tx.keepContaining(rows, foldAscii(*namePart));
    return rows;
}

}  // namespace vadem::search
