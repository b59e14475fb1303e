#include "search/SearchIndex.h"

#include <cstring>

#include "search/TextRules.h"

namespace vadem::search {

FoldedColumn::FoldedColumn(const DrugTable& table, Column column) {
    start_.resize(kRowCount + 2);
    std::size_t total = 0;
    for (int r = 1; r <= kRowCount; ++r)
        total += table.cell(column, r).size() + 1;
    bytes_.reserve(total);
    start_[0] = 0;
    for (int r = 1; r <= kRowCount; ++r) {
        start_[r] = static_cast<std::uint32_t>(bytes_.size());
        for (char c : table.cell(column, r))
            bytes_ += foldAscii(c);
        bytes_ += '\n';
    }
    start_[kRowCount + 1] = static_cast<std::uint32_t>(bytes_.size());
}

Rows FoldedColumn::containing(std::string_view folded) const {
    if (folded.empty()) return nonEmpty();
    Rows rows;
    const char* base = bytes_.data();
    std::size_t pos = 0;
    int row = 1;
    const std::size_t end = bytes_.size();
    while (pos < end) {
        const void* hit = ::memmem(base + pos, end - pos, folded.data(), folded.size());
        if (!hit) break;
        auto p = static_cast<std::size_t>(static_cast<const char*>(hit) - base);
        while (start_[row + 1] <= p)
            ++row;
        // A hit that runs into the separator spans two cells: not a match.
        std::size_t cellEnd = start_[row + 1] - 1;
        if (p + folded.size() <= cellEnd) {
            rows.push_back(row);
            pos = start_[row + 1];
            ++row;
        } else {
            pos = p + 1;
        }
        if (row > kRowCount) break;
    }
    return rows;
}

void FoldedColumn::keepContaining(Rows& rows, std::string_view folded) const {
    std::size_t out = 0;
    for (int r : rows) {
        std::string_view c = cell(r);
        bool match = !c.empty() && (folded.empty() || c.find(folded) != std::string_view::npos);
        if (match) rows[out++] = r;
    }
    rows.resize(out);
}

Rows FoldedColumn::beginningWith(std::string_view folded) const {
    Rows rows;
    for (int r = 1; r <= kRowCount; ++r) {
        std::string_view c = cell(r);
        if (!c.empty() && c.substr(0, folded.size()) == folded) rows.push_back(r);
    }
    return rows;
}

Rows FoldedColumn::nonEmpty() const {
    Rows rows;
    for (int r = 1; r <= kRowCount; ++r) {
        if (!empty(r)) rows.push_back(r);
    }
    return rows;
}

SearchIndex::SearchIndex(const DrugTable& table) : table_(&table) {
    for (Column c : kAllColumns)
        folded_[static_cast<std::size_t>(c)] = FoldedColumn(table, c);
    prices_.resize(kRowCount + 1);
    for (int r = 1; r <= kRowCount; ++r) {
        prices_[static_cast<std::size_t>(r)] = leadingNumber(table.cell(Column::PX, r));
    }
}

Rows SearchIndex::equalTo(Column c, std::string_view text) const {
    Rows rows;
    for (int r = 1; r <= kRowCount; ++r) {
        if (table_->cell(c, r) == text) rows.push_back(r);
    }
    return rows;
}

}  // namespace vadem::search
