#include "catalogue/DrugTable.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vadem {

std::string_view columnName(Column c) {
    switch (c) {
        case Column::GX:
            return "GX";
        case Column::TX:
            return "TX";
        case Column::PX:
            return "PX";
        case Column::RX:
            return "RX";
        case Column::PakX:
            return "PakX";
        case Column::COLX:
            return "COLX";
        case Column::LicTypeX:
            return "LicTypeX";
        case Column::ID:
            return "ID";
        case Column::UT:
            return "UT";
        case Column::CX:
            return "CX";
    }
    return "";
}

DrugTable::DrugTable() {
    for (Store& s : columns_) {
        s.bytes.assign(1, '\n');
        s.start.assign(kRowCount + 1, 0);
        s.length.assign(kRowCount + 1, 0);
    }
}

void DrugTable::setCell(Column c, int row, std::string_view text) {
    if (row < 1 || row > kRowCount) throw std::out_of_range("row outside 1..13000");
    auto ci = static_cast<std::size_t>(c);
    Store& s = columns_[ci];
    const auto r = static_cast<std::size_t>(row);
    // Appended, not overwritten in place: cells are set one by one only in tests and
    // tools. A copy first, because `text` may be a view into this very buffer.
    const std::string copy(text);
    s.start[r] = static_cast<std::uint32_t>(s.bytes.size());
    s.length[r] = static_cast<std::uint32_t>(copy.size());
    s.bytes += copy;
    s.bytes += '\n';
    if (row > extent_[ci]) extent_[ci] = row;
}

void DrugTable::clearRowsAfter(Store& s, int n, int oldExtent) {
    // Only rows that ever held text need emptying; a fresh table costs nothing here.
    for (int r = n + 1; r <= oldExtent; ++r) {
        s.start[static_cast<std::size_t>(r)] = 0;
        s.length[static_cast<std::size_t>(r)] = 0;
    }
}

void DrugTable::assignColumn(Column c, const std::vector<std::string>& cells) {
    const int n = static_cast<int>(std::min(cells.size(), static_cast<std::size_t>(kRowCount)));
    std::size_t size = 0;
    for (int i = 0; i < n; ++i)
        size += cells[static_cast<std::size_t>(i)].size();
    fillColumn(c, n, size, [&cells](int row, std::string& bytes) {
        bytes += cells[static_cast<std::size_t>(row - 1)];
    });
}

int DrugTable::lookupTradeName(std::string_view text) const {
    // From the top down: the last matching row wins, so the first hit from above is it.
    const Store& tx = columns_[static_cast<std::size_t>(Column::TX)];
    for (int r = kRowCount; r >= 1; --r) {
        const auto i = static_cast<std::size_t>(r);
        if (tx.length[i] == text.size() &&
            std::string_view(tx.bytes.data() + tx.start[i], tx.length[i]) == text) {
            return r;
        }
    }
    return 0;
}

int DrugTable::extent() const {
    int most = 0;
    for (int e : extent_)
        most = std::max(most, e);
    return most;
}

int DrugTable::productCount() const {
    const Store& tx = columns_[static_cast<std::size_t>(Column::TX)];
    int n = 0;
    for (int r = 1; r <= kRowCount; ++r)
        n += tx.length[static_cast<std::size_t>(r)] != 0 ? 1 : 0;
    return n;
}

}  // namespace vadem
