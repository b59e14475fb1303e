/*
 * Sorts rows by trade name in two steps: an index permutation is stable-sorted over the TX column,
 * then each column's cells are moved into that order, so all columns stay aligned row for row.
 */
#include "data/RowOrder.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "search/TextRules.h"

namespace vadem::data {

void sortByTradeName(EncodedRegister& cells) {
    const std::vector<std::string>& tx = cells.columns[static_cast<std::size_t>(Column::TX)];
    std::vector<std::size_t> order(cells.rows());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const std::string& x = tx[a];
        const std::string& y = tx[b];
        // An empty name sorts after every non-empty one and ties with any other empty name, so
        // stable_sort keeps the nameless rows in file order.
        if (x.empty() || y.empty()) return !x.empty() && y.empty();
        return std::lexicographical_compare(
            x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
                return static_cast<unsigned char>(search::foldAscii(p)) <
                       static_cast<unsigned char>(search::foldAscii(q));
            });
    });
    for (std::vector<std::string>& column : cells.columns) {
        std::vector<std::string> sorted;
        sorted.reserve(column.size());
        for (std::size_t i : order)
            sorted.push_back(std::move(column[i]));
        column = std::move(sorted);
    }
}

}  // namespace vadem::data
