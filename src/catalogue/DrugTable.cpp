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
    for (auto& col : columns_)
        col.resize(kRowCount + 1);
}

void DrugTable::setCell(Column c, int row, std::string text) {
    if (row < 1 || row > kRowCount) throw std::out_of_range("row outside 1..13000");
    auto ci = static_cast<std::size_t>(c);
    columns_[ci][static_cast<std::size_t>(row)] = std::move(text);
    if (row > extent_[ci]) extent_[ci] = row;
}

void DrugTable::assignColumn(Column c, std::vector<std::string> cells) {
    if (cells.size() > static_cast<std::size_t>(kRowCount)) cells.resize(kRowCount);
    auto ci = static_cast<std::size_t>(c);
    auto& col = columns_[ci];
    const int n = static_cast<int>(cells.size());
    for (int r = 1; r <= n; ++r)
        col[static_cast<std::size_t>(r)] = std::move(cells[static_cast<std::size_t>(r - 1)]);
    // Only rows that ever held text need emptying; a fresh table costs nothing here.
    for (int r = n + 1; r <= extent_[ci]; ++r)
        col[static_cast<std::size_t>(r)].clear();
    extent_[ci] = n;
}

int DrugTable::lookupTradeName(std::string_view text) const {
    const auto& tx = columns_[static_cast<std::size_t>(Column::TX)];
    // From the top down: the last matching row wins, so the first hit from above is it.
    for (int r = kRowCount; r >= 1; --r) {
        if (tx[static_cast<std::size_t>(r)] == text) return r;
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
    const auto& tx = columns_[static_cast<std::size_t>(Column::TX)];
    int n = 0;
    for (int r = 1; r <= kRowCount; ++r) {
        if (!tx[static_cast<std::size_t>(r)].empty()) ++n;
    }
    return n;
}

}  // namespace vadem
