/*
 * Keeps the rows whose trade name holds the folded form text; with no form, every row is kept.
 */
#include "search/Scans.h"

#include "search/TextRules.h"

namespace vadem::search {

void applyFormFilter(const SearchIndex& index, Rows& rows, FormFilter form) {
    if (!form) return;
    index.folded(Column::TX).keepContaining(rows, foldAscii(*form));
}

}  // namespace vadem::search
