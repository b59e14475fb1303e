#include "search/FinderScans.h"

#include "search/TextRules.h"

#include "search/Scans.h"
#include "text/Utf8.h"

namespace vadem::search {

Rows finderProducts(const SearchIndex& index, std::string_view letter, FormFilter form) {
    Rows rows;
    const FoldedColumn& folded = index.folded(Column::TX);
    const std::string_view all = folded.bytes();
    for (int r = 1; r <= kRowCount; ++r) {
        // The folded first byte rules out most rows without touching the cell itself.
        if (!letter.empty() && all[folded.offset(r)] != foldAscii(letter[0])) continue;
        const std::string_view tx = index.cell(Column::TX, r);
        // An empty trade name has an empty first character, which no chosen letter equals.
        if (!tx.empty() && utf8::firstChar(tx) == letter) rows.push_back(r);
    }
    applyFormFilter(index, rows, form);
    return rows;
}

}  // namespace vadem::search
