#include "search/FinderScans.h"

#include "search/Scans.h"
#include "text/Utf8.h"

namespace vadem::search {

Rows finderProducts(const SearchIndex& index, std::string_view letter, std::string_view form) {
    Rows rows;
    for (int r = 1; r <= kRowCount; ++r) {
        const std::string& tx = index.cell(Column::TX, r);
        // An empty trade name has an empty first character, which no chosen letter equals.
        if (!tx.empty() && utf8::firstChar(tx) == letter) rows.push_back(r);
    }
    applyFormFilter(index, rows, form);
    return rows;
}

}  // namespace vadem::search
