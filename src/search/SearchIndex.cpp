#include "search/SearchIndex.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "search/TextRules.h"

namespace vadem::search {
namespace {

// Bytes with a mask bit of their own: the letters, digits and marks names are made of,
// and the lead bytes of the Arabic letters in UTF-8. Every other byte shares the last
// bit, for which the mask can only say "perhaps".
constexpr std::string_view kOwnBit =
    "abcdefghijklmnopqrstuvwxyz0123456789 .-+/,()%\n&'\":*_#;=[]\xD8\xD9\xDA\xDB";
static_assert(kOwnBit.size() <= 63);
constexpr int kSharedBit = 63;

constexpr std::array<std::uint64_t, 256> makeBits() {
    std::array<std::uint64_t, 256> bits{};
    for (auto& b : bits)
        b = std::uint64_t{1} << kSharedBit;
    for (std::size_t i = 0; i < kOwnBit.size(); ++i)
        bits[static_cast<unsigned char>(kOwnBit[i])] = std::uint64_t{1} << i;
    return bits;
}
constexpr std::array<std::uint64_t, 256> kBit = makeBits();

std::uint64_t bitOf(char c) {
    return kBit[static_cast<unsigned char>(c)];
}

}  // namespace

std::uint64_t FoldedColumn::lettersOf(std::string_view folded) {
    std::uint64_t m = 0;
    for (char c : folded)
        m |= bitOf(foldAscii(c));
    return m;
}

bool FoldedColumn::maskDecides(std::string_view folded) {
    return folded.size() == 1 && bitOf(folded[0]) != (std::uint64_t{1} << kSharedBit);
}

namespace {

// A cell's first eight bytes as one number that sorts as the bytes do.
std::uint64_t prefixKey(std::string_view folded) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        key <<= 8;
        if (i < folded.size()) key |= static_cast<unsigned char>(folded[i]);
    }
    return key;
}

}  // namespace

FoldedColumn::FoldedColumn(const DrugTable& table, Column column, const ScanKernel& kernel,
                           Prefixes prefixes)
    : kernel_(&kernel), prefixes_(prefixes) {
    std::size_t total = 0;
    for (int r = 1; r <= kRowCount; ++r)
        total += table.cell(column, r).size() + 1;
    // Room for a block read that starts in the last cell to stay inside the buffer.
    bytes_.resize(total + kScanPadding, '\0');
    start_.resize(kRowCount + 2);
    ends_.assign(total / 64 + 1, 0);
    letterRows_.assign(64 * kRowWords, 0);
    first_.assign(kRowCount + 1, '\n');
    char* out = bytes_.data();
    std::uint32_t at = 0;
    // One walk over each cell folds it, records its letters and its first byte.
    for (int r = 1; r <= kRowCount; ++r) {
        const auto i = static_cast<std::size_t>(r);
        start_[i] = at;
        std::uint64_t mask = 0;
        for (char c : table.cell(column, r)) {
            const char f = foldAscii(c);
            out[at++] = f;
            mask |= bitOf(f);
        }
        ends_[at / 64] |= std::uint64_t{1} << (at % 64);
        out[at++] = '\n';
        if (mask == 0) continue;
        first_[i] = out[start_[i]];
        addRow(nonEmpty_.data(), r);
        for (std::uint64_t m = mask; m != 0; m &= m - 1)
            addRow(letterRows_.data() + static_cast<std::size_t>(std::countr_zero(m)) * kRowWords,
                   r);
    }
    start_[kRowCount + 1] = at;
    if (prefixes == Prefixes::Ordered) {
        std::vector<std::pair<std::uint64_t, std::uint16_t>> keyed;
        keyed.reserve(kRowCount);
        for (int r = 1; r <= kRowCount; ++r) {
            if (!empty(r)) keyed.emplace_back(prefixKey(cell(r)), static_cast<std::uint16_t>(r));
        }
        std::sort(keyed.begin(), keyed.end());
        for (const auto& [key, row] : keyed) {
            prefixKeys_.push_back(key);
            prefixOrder_.push_back(row);
        }
    }
}

bool FoldedColumn::holdsLetters(int row, std::uint64_t letters) const {
    for (std::uint64_t m = letters; m != 0; m &= m - 1) {
        if (!hasRow(letterRows(std::countr_zero(m)), row)) return false;
    }
    return true;
}

RowBits FoldedColumn::rowsHolding(std::uint64_t letters) const {
    RowBits rows = nonEmpty_;
    for (std::uint64_t m = letters; m != 0; m &= m - 1) {
        const std::uint64_t* set = letterRows(std::countr_zero(m));
        for (std::size_t w = 0; w < kRowWords; ++w)
            rows[w] &= set[w];
    }
    return rows;
}

Rows FoldedColumn::containingAll(std::initializer_list<std::string_view> folded) const {
    std::uint64_t required = 0;
    for (std::string_view f : folded)
        required |= lettersOf(f);
    if (required == 0) return nonEmpty();  // only empty texts: in every non-empty cell
    const RowBits candidates = rowsHolding(required);
    // The texts the letters do not decide; the longest is as a rule the rarest: it is
    // searched for first, the others only in the rows it leaves.
    std::string_view longest;
    for (std::string_view f : folded) {
        if (!f.empty() && !maskDecides(f) && f.size() > longest.size()) longest = f;
    }
    Rows rows;
    std::size_t left = 0;
    for (std::uint64_t w : candidates)
        left += static_cast<std::size_t>(std::popcount(w));
    // Few rows left: each is searched on its own. Many: one pass over the whole column
    // costs less than a start per cell, and does not branch on what it finds.
    if (!longest.empty() && left > kRowCount / 16 && longest.find('\n') == std::string_view::npos) {
        RowBits found{};
        kernel_->mark(packed(), longest, found);
        for (std::size_t w = 0; w < kRowWords; ++w)
            found[w] &= candidates[w];
        kernel_->list(found, rows);
    } else {
        kernel_->list(candidates, rows);
        if (!longest.empty()) kernel_->keep(packed(), rows, longest);
    }
    for (std::string_view f : folded) {
        if (f.data() != longest.data() && !f.empty() && !maskDecides(f))
            kernel_->keep(packed(), rows, f);
    }
    return rows;
}

void FoldedColumn::keepContaining(Rows& rows, std::string_view folded) const {
    const RowBits candidates = rowsHolding(lettersOf(folded));
    std::size_t n = 0;
    for (int r : rows) {
        rows[n] = r;
        n += hasRow(candidates.data(), r) ? 1 : 0;
    }
    rows.resize(n);
    if (!folded.empty() && !maskDecides(folded)) kernel_->keep(packed(), rows, folded);
}

Rows FoldedColumn::beginningWith(std::string_view folded) const {
    if (folded.empty()) return nonEmpty();
    Rows rows;
    if (prefixes_ == Prefixes::Ordered) {
        // The rows whose first eight bytes agree with the prefix's lie side by side in the
        // order; the rest of a longer prefix, or one with a zero byte (which a shorter
        // cell's padding could imitate), is compared cell by cell.
        const std::size_t m = std::min<std::size_t>(folded.size(), 8);
        const std::uint64_t low = prefixKey(folded.substr(0, m));
        const std::uint64_t high = m == 8 ? low : low | (~std::uint64_t{0} >> (8 * m));
        const auto from = std::lower_bound(prefixKeys_.begin(), prefixKeys_.end(), low);
        const auto to = std::upper_bound(from, prefixKeys_.end(), high);
        const bool exact = folded.size() <= 8 && folded.find('\0') == std::string_view::npos;
        RowBits found{};
        for (auto i = static_cast<std::size_t>(from - prefixKeys_.begin());
             i < static_cast<std::size_t>(to - prefixKeys_.begin()); ++i) {
            const int r = prefixOrder_[i];
            if (exact || cell(r).substr(0, folded.size()) == folded) addRow(found.data(), r);
        }
        kernel_->list(found, rows);
        return rows;
    }
    // The first bytes, side by side, rule out almost every row in a tight loop.
    for (int r = 1; r <= kRowCount; ++r) {
        if (first_[static_cast<std::size_t>(r)] != folded[0]) continue;
        const std::string_view c = cell(r);
        if (c.size() >= folded.size() && std::memcmp(c.data(), folded.data(), folded.size()) == 0)
            rows.push_back(r);
    }
    return rows;
}

Rows FoldedColumn::nonEmpty() const {
    Rows rows;
    kernel_->list(nonEmpty_, rows);
    return rows;
}

SearchIndex::SearchIndex(const DrugTable& table, const ScanKernel& kernel)
    : table_(&table), kernel_(&kernel) {
    for (Column c : kAllColumns)
        folded_[static_cast<std::size_t>(c)] = FoldedColumn(
            table, c, kernel,
            c == Column::ID ? FoldedColumn::Prefixes::Ordered : FoldedColumn::Prefixes::Scan);
    prices_.resize(kRowCount + 1);
    for (int r = 1; r <= kRowCount; ++r) {
        prices_[static_cast<std::size_t>(r)] = leadingNumber(table.cell(Column::PX, r));
    }
    plusSigns_.resize(kRowCount + 1);
    for (int r = 1; r <= kRowCount; ++r) {
        plusSigns_[static_cast<std::size_t>(r)] = static_cast<std::uint8_t>(
            std::min(countPlusSigns(table.cell(Column::GX, r)), kManyPlusSigns));
    }
}

Rows SearchIndex::equalTo(Column c, std::string_view text) const {
    // The folded copy rules out by length and folded bytes without touching the cells;
    // only the rows left are compared exactly, letter case counting.
    const FoldedColumn& col = folded(c);
    const std::string foldedText = foldAscii(text);
    Rows rows;
    for (int r = 1; r <= kRowCount; ++r) {
        if (col.cell(r) == foldedText && table_->cell(c, r) == text) rows.push_back(r);
    }
    return rows;
}

Rows SearchIndex::containingBoth(Column a, std::string_view foldedA, Column b,
                                 std::string_view foldedB) const {
    // The longer text is the rarer one as a rule: scan for it, then test the rows left.
    if (foldedB.size() > foldedA.size()) {
        std::swap(a, b);
        std::swap(foldedA, foldedB);
    }
    Rows rows = folded(a).containing(foldedA);
    folded(b).keepContaining(rows, foldedB);
    return rows;
}

}  // namespace vadem::search
