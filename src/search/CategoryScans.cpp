/*
 * Turns each category listing into one query on a folded column of the index. The marker or year
 * is folded the way the column is and searched for as a substring, or the listing takes every
 * non-empty trade name.
 */
#include "search/CategoryScans.h"

#include <cstdint>
#include <string>

#include "search/TextRules.h"

namespace vadem::search {

std::optional<Rows> hospitalProducts(const SearchIndex& index,
                                     const std::function<bool()>& beforeEachRow) {
    const std::string marker = foldAscii(kHospitalMarker);
    const FoldedColumn& tx = index.folded(Column::TX);
    if (!beforeEachRow) return tx.containing(marker);  // nothing to hand over between rows
    // The marker's letter mask is made once; each row's mask is checked against it before the
    // substring search.
    const std::uint64_t letters = FoldedColumn::lettersOf(marker);
    Rows rows;
    for (int r = 1; r <= kRowCount; ++r) {
        // Returning nullopt here drops the rows found so far, so a stopped scan can be told apart
        // from one that found nothing.
        if (!beforeEachRow()) return std::nullopt;
        // The letters rule out most names before a search through them.
        if (tx.holdsLetters(r, letters) && tx.cell(r).find(marker) != std::string_view::npos) {
            rows.push_back(r);
        }
    }
    return rows;
}

Rows cancelledProducts(const SearchIndex& index) {
    return index.folded(Column::TX).containing(foldAscii(kCancelledMarker));
}

Rows allProducts(const SearchIndex& index) {
    return index.folded(Column::TX).nonEmpty();
}

Rows registeredInYear(const SearchIndex& index, std::string_view year) {
    return index.folded(Column::RX).containing(foldAscii(year));
}

}  // namespace vadem::search
