#include "catalogue/DrugTable.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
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

DrugTable::Spans::Spans()
    : block_(static_cast<Span*>(std::calloc(kColumnCount * kRows, sizeof(Span)))) {
    if (!block_) throw std::bad_alloc();
}

DrugTable::Spans::Spans(const Spans& other) : Spans() {
    std::memcpy(block_.get(), other.block_.get(), kColumnCount * kRows * sizeof(Span));
}

DrugTable::Spans& DrugTable::Spans::operator=(const Spans& other) {
    if (this != &other)
        std::memcpy(block_.get(), other.block_.get(), kColumnCount * kRows * sizeof(Span));
    return *this;
}

void DrugTable::Spans::Free::operator()(Span* p) const {
    std::free(p);
}

DrugTable::DrugTable() {
    for (std::string& b : bytes_)
        b.assign(1, '\n');
}

void DrugTable::setCell(Column c, int row, std::string_view text) {
    if (row < 1 || row > kRowCount) throw std::out_of_range("row outside 1..13000");
    auto ci = static_cast<std::size_t>(c);
    std::string& bytes = bytes_[ci];
    // Appended, not overwritten in place: cells are set one by one only in tests and
    // tools. A copy first, because `text` may be a view into this very buffer.
    const std::string copy(text);
    spans_.of(ci)[row] = {static_cast<std::uint32_t>(bytes.size()),
                          static_cast<std::uint32_t>(copy.size())};
    bytes += copy;
    bytes += '\n';
    if (row > extent_[ci]) extent_[ci] = row;
}

void DrugTable::clearRowsAfter(Span* spans, int n, int oldExtent) {
    // Only rows that ever held text need emptying; a fresh table costs nothing here.
    for (int r = n + 1; r <= oldExtent; ++r)
        spans[r] = {0, 0};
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
    const Span* tx = spans_.of(static_cast<std::size_t>(Column::TX));
    const std::string& bytes = bytes_[static_cast<std::size_t>(Column::TX)];
    for (int r = kRowCount; r >= 1; --r) {
        if (tx[r].length == text.size() &&
            std::string_view(bytes.data() + tx[r].start, tx[r].length) == text) {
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
    const Span* tx = spans_.of(static_cast<std::size_t>(Column::TX));
    int n = 0;
    for (int r = 1; r <= kRowCount; ++r)
        n += tx[r].length != 0 ? 1 : 0;
    return n;
}

}  // namespace vadem
