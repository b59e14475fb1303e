#include "catalogue/DrugTable.h"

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
    columns_[static_cast<std::size_t>(c)][static_cast<std::size_t>(row)] = std::move(text);
}

int DrugTable::lookupTradeName(std::string_view text) const {
    const auto& tx = columns_[static_cast<std::size_t>(Column::TX)];
    // From the top down: the last matching row wins, so the first hit from above is it.
    for (int r = kRowCount; r >= 1; --r) {
        if (tx[static_cast<std::size_t>(r)] == text) return r;
    }
    return 0;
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
