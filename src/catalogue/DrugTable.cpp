#include "catalogue/DrugTable.h"

#include <algorithm>
#include <cstring>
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

namespace {

char noBytes[1] = {'\n'};  // a fresh column: never written, its capacity being 0

// Blocks of 4 MB: a whole register (about 3 MB with its spans) fits in the first.
constexpr std::size_t kBlockBytes = std::size_t{4} << 20;

}  // namespace

// What a fresh table reads: every row empty. Never written (a table writes only into what
// it owns); its pages are the system's zero page, and cost nothing until read.
DrugTable::Span DrugTable::noSpans_[kAllSpans] = {};

DrugTable::DrugTable() {
    reset();
}

DrugTable::~DrugTable() = default;

void DrugTable::reset() noexcept {
    spans_ = noSpans_;
    for (Bytes& b : columns_)
        b = {noBytes, 1, 0};
    extent_.fill(0);
}

DrugTable::DrugTable(const DrugTable& other) : DrugTable() {
    if (other.spans_ == noSpans_) return;  // nothing set yet
    std::size_t total = kAllSpans * sizeof(Span);
    for (const Bytes& b : other.columns_)
        total += b.size;
    blocks_.emplace_back(std::max(total, kBlockBytes));
    std::memcpy(ownSpans(), other.spans_, kAllSpans * sizeof(Span));
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const Bytes& from = other.columns_[c];
        char* to = allocate(from.size);
        std::memcpy(to, from.data, from.size);
        columns_[c] = {to, from.size, from.size};
    }
    extent_ = other.extent_;
}

DrugTable& DrugTable::operator=(const DrugTable& other) {
    if (this != &other) {
        DrugTable copy(other);
        swap(copy);
    }
    return *this;
}

DrugTable::DrugTable(DrugTable&& other) noexcept
    : spans_(other.spans_),
      columns_(other.columns_),
      extent_(other.extent_),
      blocks_(std::move(other.blocks_)),
      used_(other.used_) {
    other.blocks_.clear();
    other.used_ = 0;
    other.reset();
}

DrugTable& DrugTable::operator=(DrugTable&& other) noexcept {
    swap(other);
    return *this;
}

void DrugTable::swap(DrugTable& other) noexcept {
    // The blocks move with their pointers, so every column and span stays where it was.
    std::swap(spans_, other.spans_);
    std::swap(columns_, other.columns_);
    std::swap(extent_, other.extent_);
    blocks_.swap(other.blocks_);
    std::swap(used_, other.used_);
}

DrugTable::Span* DrugTable::ownSpans() {
    if (spans_ == noSpans_) {
        // Fresh memory of a block is zeros: every row starts empty without being written.
        spans_ = reinterpret_cast<Span*>(allocate(kAllSpans * sizeof(Span)));
    }
    return spans_;
}

char* DrugTable::allocate(std::size_t bytes) {
    constexpr std::size_t kAlign = alignof(Span);
    used_ = (used_ + kAlign - 1) / kAlign * kAlign;
    // Compared as a sum: aligning may step past the end of a block whose size is not a
    // multiple of kAlign, where "room left" would wrap.
    if (blocks_.empty() || used_ + bytes > blocks_.back().size()) {
        blocks_.emplace_back(std::max(bytes, kBlockBytes));
        used_ = 0;
    }
    char* at = blocks_.back().data() + used_;
    used_ += bytes;
    return at;
}

void DrugTable::setCell(Column c, int row, std::string_view text) {
    if (row < 1 || row > kRowCount)
        throw std::out_of_range("row outside 1.." + std::to_string(kRowCount));
    const auto ci = static_cast<std::size_t>(c);
    Span* spans = ownSpans() + ci * kRows;
    Bytes& bytes = columns_[ci];
    // Appended, not overwritten in place: cells are set one by one only in tests and tools.
    // A column that is full moves to a room twice its size (`text` may lie in the old one,
    // which stays as it is until the table goes).
    const std::size_t need = bytes.size + text.size() + 1;
    if (need > bytes.capacity) {
        const std::size_t capacity = std::max({need, 2 * bytes.capacity, std::size_t{4096}});
        char* moved = allocate(capacity);
        std::memcpy(moved, bytes.data, bytes.size);
        bytes = {moved, bytes.size, capacity};
    }
    if (!text.empty()) std::memcpy(bytes.data + bytes.size, text.data(), text.size());
    spans[row] = {static_cast<std::uint32_t>(bytes.size), static_cast<std::uint32_t>(text.size())};
    bytes.size += text.size();
    bytes.data[bytes.size++] = '\n';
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
    fillColumn(c, n, size, [&cells](int row, char* out) {
        const std::string& cell = cells[static_cast<std::size_t>(row - 1)];
        // Cells are spans between row offsets, never NUL-terminated.
        // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
        if (!cell.empty()) std::memcpy(out, cell.data(), cell.size());
        return cell.size();
    });
}

int DrugTable::lookupTradeName(std::string_view text) const {
    // From the top down: the last matching row wins, so the first hit from above is it.
    const Span* tx = spans_ + static_cast<std::size_t>(Column::TX) * kRows;
    const char* bytes = columns_[static_cast<std::size_t>(Column::TX)].data;
    for (int r = kRowCount; r >= 1; --r) {
        if (tx[r].length == text.size() &&
            std::string_view(bytes + tx[r].start, tx[r].length) == text) {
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
    const Span* tx = spans_ + static_cast<std::size_t>(Column::TX) * kRows;
    int n = 0;
    for (int r = 1; r <= kRowCount; ++r)
        n += tx[r].length != 0 ? 1 : 0;
    return n;
}

std::size_t DrugTable::heldBytes() const {
    std::size_t held = 0;
    for (const LargeBlock& b : blocks_)
        held += b.size();
    return held;
}

}  // namespace vadem
