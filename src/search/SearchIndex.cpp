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

// Letter pairs fall into this many groups, by a hash of the two bytes.
constexpr std::size_t kPairGroups = 128;
std::size_t pairGroup(char a, char b) {
    const std::uint32_t pair = static_cast<unsigned char>(a) << 8 | static_cast<unsigned char>(b);
    return (pair * 0x9E3779B1U) >> 25;
}

// The bytes of a prefix key.
constexpr std::size_t kKeyBytes = 6;

// A cell's first six bytes as one number that sorts as the bytes do.
std::uint64_t prefixKey(std::string_view folded) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < kKeyBytes; ++i) {
        key <<= 8;
        if (i < folded.size()) key |= static_cast<unsigned char>(folded[i]);
    }
    return key;
}

}  // namespace

FoldedColumn::FoldedColumn(const DrugTable& table, Column column, const ScanKernel& kernel,
                           Extra extra, Letters letters)
    : kernel_(&kernel), extra_(extra) {
    build([&table, column](int r) { return table.cell(column, r); }, letters == Letters::Kept);
    if (extra == Extra::PrefixOrder) buildPrefixOrder();
    if (extra == Extra::SharedValues) buildSharedValues();
    if (extra == Extra::PairSets) buildPairSets();
}

void FoldedColumn::buildPairSets() {
    pairRows_.assign(kPairGroups * kRowWords, 0);
    // As for the letters: 64 rows at a time in a small array, then stored once.
    std::vector<std::uint64_t> word(kPairGroups, 0);
    for (int r = 1; r <= kRowCount; ++r) {
        const auto i = static_cast<std::size_t>(r);
        const std::string_view c = cell(r);
        for (std::size_t p = 0; p + 1 < c.size(); ++p)
            word[pairGroup(c[p], c[p + 1])] |= std::uint64_t{1} << (i % 64);
        if (i % 64 == 63 || r == kRowCount) {
            for (std::size_t g = 0; g < kPairGroups; ++g) {
                pairRows_[g * kRowWords + i / 64] = word[g];
                word[g] = 0;
            }
        }
    }
}

void FoldedColumn::keepPairs(RowBits& rows, std::string_view folded) const {
    if (pairRows_.empty()) return;
    for (std::size_t p = 0; p + 1 < folded.size(); ++p) {
        const std::uint64_t* set =
            pairRows_.data() + pairGroup(folded[p], folded[p + 1]) * kRowWords;
        for (std::size_t w = 0; w < kRowWords; ++w)
            rows[w] &= set[w];
    }
}

template <class CellAt>
void FoldedColumn::build(CellAt cellAt, bool letters) {
    std::size_t total = 0;
    for (int r = 1; r <= kRowCount; ++r)
        total += cellAt(r).size() + 1;
    // Room for a block read that starts in the last cell to stay inside the buffer.
    bytes_.resize(total + kScanPadding, '\0');
    start_.resize(kRowCount + 2);
    ends_.assign(total / 64 + 1, 0);
    if (letters) letterRows_.assign(64 * kRowWords, 0);
    first_.assign(kRowCount + 1, '\n');
    char* out = bytes_.data();
    std::uint32_t at = 0;
    // The letter bits of 64 rows at a time, gathered per letter in a small array that stays
    // in the nearest cache, then stored once per letter.
    std::array<std::uint64_t, 64> word{};
    // One walk over each cell folds it, records its letters and its first byte.
    for (int r = 1; r <= kRowCount; ++r) {
        const auto i = static_cast<std::size_t>(r);
        start_[i] = at;
        std::uint64_t mask = 0;
        for (char c : cellAt(r)) {
            const char f = foldAscii(c);
            out[at++] = f;
            mask |= bitOf(f);
        }
        ends_[at / 64] |= std::uint64_t{1} << (at % 64);
        out[at++] = '\n';
        if (mask != 0) {
            first_[i] = out[start_[i]];
            addRow(nonEmpty_.data(), r);
            for (std::uint64_t m = mask; m != 0; m &= m - 1)
                word[static_cast<std::size_t>(std::countr_zero(m))] |= std::uint64_t{1} << (i % 64);
        }
        if ((i % 64 == 63 || r == kRowCount) && letters) {
            for (std::size_t b = 0; b < 64; ++b)
                letterRows_[b * kRowWords + i / 64] = word[b];
            word = {};
        }
    }
    start_[kRowCount + 1] = at;
}

void FoldedColumn::buildPrefixOrder() {
    prefixKeys_.reserve(kRowCount);
    for (int r = 1; r <= kRowCount; ++r) {
        if (!empty(r)) prefixKeys_.push_back(prefixKey(cell(r)) << 16 | static_cast<unsigned>(r));
    }
    // The rows come in ascending order already: a stable sort by the key's bytes, last
    // byte first, leaves the whole numbers in order, in a few passes without a branch.
    std::vector<std::uint64_t> other(prefixKeys_.size());
    for (unsigned shift = 16; shift < 16 + 8 * kKeyBytes; shift += 8) {
        std::array<std::size_t, 257> count{};
        for (std::uint64_t k : prefixKeys_)
            ++count[((k >> shift) & 0xFF) + 1];
        for (std::size_t d = 1; d < count.size(); ++d)
            count[d] += count[d - 1];
        for (std::uint64_t k : prefixKeys_)
            other[count[(k >> shift) & 0xFF]++] = k;
        prefixKeys_.swap(other);
    }
}

void FoldedColumn::buildSharedValues() {
    // More distinct cells than this, and searching each once would cost about what the
    // column does: the column is searched as it stands.
    constexpr std::size_t kMaxValues = kRowCount / 8;
    // Open addressing, at most two fifths full; neighbouring rows often share a cell,
    // which is tried first.
    constexpr unsigned kSlotBits = 12;
    static_assert((std::size_t{1} << kSlotBits) * 2 >= kMaxValues * 5);
    std::vector<std::uint16_t> slots(std::size_t{1} << kSlotBits, 0);
    std::vector<std::string_view> values;
    valueOf_.assign(kRowWords * 64, 0);
    for (int r = 1; r <= kRowCount; ++r) {
        if (empty(r)) continue;
        const std::string_view c = cell(r);
        const auto i = static_cast<std::size_t>(r);
        if (valueOf_[i - 1] != 0 && values[valueOf_[i - 1] - 1] == c) {
            valueOf_[i] = valueOf_[i - 1];
            continue;
        }
        // Eight bytes a step.
        constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ULL;
        std::uint64_t h = c.size();
        for (std::size_t at = 0; at < c.size(); at += 8) {
            std::uint64_t w = 0;
            std::memcpy(&w, c.data() + at, std::min<std::size_t>(8, c.size() - at));
            h = (h ^ w) * kMix;
            h ^= h >> 29;
        }
        for (std::size_t slot = (h * kMix) >> (64 - kSlotBits);;
             slot = (slot + 1) & ((std::size_t{1} << kSlotBits) - 1)) {
            if (slots[slot] == 0) {
                if (values.size() == kMaxValues) {
                    valueOf_ = {};
                    return;
                }
                values.push_back(c);
                slots[slot] = static_cast<std::uint16_t>(values.size());
                valueOf_[i] = slots[slot];
                break;
            }
            if (values[slots[slot] - 1] == c) {
                valueOf_[i] = slots[slot];
                break;
            }
        }
    }
    valueStart_.push_back(0);  // value 0 (empty) is never searched
    for (std::string_view v : values) {
        valueStart_.push_back(static_cast<std::uint32_t>(valueBytes_.size()));
        valueBytes_.append(v);
        valueBytes_.push_back('\n');
    }
    valueStart_.push_back(static_cast<std::uint32_t>(valueBytes_.size()));
    valueBytes_.append(kScanPadding, '\0');
    // Counted, then placed: rows taken in order stay in order within their value.
    static_assert(kRowCount <= 0xFFFF, "rows are kept in 16 bits");
    rowsFrom_.assign(values.size() + 2, 0);
    for (int r = 1; r <= kRowCount; ++r)
        ++rowsFrom_[valueOf_[static_cast<std::size_t>(r)] + 1u];
    for (std::size_t v = 1; v < rowsFrom_.size(); ++v)
        rowsFrom_[v] += rowsFrom_[v - 1];
    rowsByValue_.assign(rowsFrom_.back(), 0);
    std::vector<std::uint32_t> next(rowsFrom_.begin(), rowsFrom_.end() - 1);
    for (int r = 1; r <= kRowCount; ++r)
        rowsByValue_[next[valueOf_[static_cast<std::size_t>(r)]]++] = static_cast<std::uint16_t>(r);
}

Rows FoldedColumn::valuesContaining(std::initializer_list<std::string_view> folded) const {
    Rows values(valueStart_.size() - 2);
    for (std::size_t v = 0; v < values.size(); ++v)
        values[v] = static_cast<int>(v + 1);
    const PackedColumn packedValues{valueBytes_.data(), valueStart_.data(), nullptr};
    for (std::string_view f : folded) {
        if (!f.empty()) kernel_->keep(packedValues, values, f);
    }
    return values;
}

RowBits FoldedColumn::rowsWithValues(const Rows& values, const RowBits& candidates) const {
    RowBits rows{};
    if (values.empty()) return rows;
    std::vector<std::uint8_t> hit(valueStart_.size(), 0);
    for (int v : values)
        hit[static_cast<std::size_t>(v)] = 1;
    // Row by row without a branch on the answer (a dense one costs what a sparse one does),
    // in four independent chains, over the words that hold a candidate.
    const std::uint16_t* value = valueOf_.data();
    for (std::size_t w = 0; w < kRowWords; ++w) {
        if (candidates[w] == 0) continue;
        std::uint64_t got[4] = {};
        for (unsigned b = 0; b < 64; b += 4) {
            for (unsigned j = 0; j < 4; ++j)
                got[j] |= std::uint64_t{hit[value[w * 64 + b + j]]} << (b + j);
        }
        rows[w] = (got[0] | got[1] | got[2] | got[3]) & candidates[w];
    }
    return rows;
}

bool FoldedColumn::holdsLetters(int row, std::uint64_t letters) const {
    if (letterRows_.empty()) return true;  // no sets kept: the text decides alone
    for (std::uint64_t m = letters; m != 0; m &= m - 1) {
        if (!hasRow(letterRows(std::countr_zero(m)), row)) return false;
    }
    return true;
}

RowBits FoldedColumn::rowsHolding(std::uint64_t letters) const {
    RowBits rows = nonEmpty_;
    if (letterRows_.empty()) return rows;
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
    RowBits candidates = rowsHolding(required);
    for (std::string_view f : folded)
        keepPairs(candidates, f);
    // The texts the letters do not decide; the longest is as a rule the rarest: it is
    // searched for first, the others only in the rows it leaves.
    std::string_view longest;
    for (std::string_view f : folded) {
        if (!f.empty() && !lettersDecide(f) && f.size() > longest.size()) longest = f;
    }
    if (longest.empty()) {
        Rows rows;
        kernel_->list(candidates, rows);
        return rows;
    }
    if (!valueOf_.empty()) {
        Rows rows;
        kernel_->list(rowsWithValues(valuesContaining(folded), candidates), rows);
        return rows;
    }
    Rows rows;
    std::size_t left = 0;
    for (std::uint64_t w : candidates)
        left += static_cast<std::size_t>(std::popcount(w));
    // Few rows left: each is searched on its own. Many (a cell searched on its own costs
    // about what 25 bytes of a whole-column pass do): one pass over the whole column,
    // which does not branch on what it finds.
    if (left * 25 > bytes().size() && longest.find('\n') == std::string_view::npos) {
        RowBits found{};
        kernel_->mark(packed(), longest, found);
        for (std::size_t w = 0; w < kRowWords; ++w)
            found[w] &= candidates[w];
        kernel_->list(found, rows);
    } else {
        kernel_->list(candidates, rows);
        kernel_->keep(packed(), rows, longest);
    }
    for (std::string_view f : folded) {
        if (f.data() != longest.data() && !f.empty() && !lettersDecide(f))
            kernel_->keep(packed(), rows, f);
    }
    return rows;
}

void FoldedColumn::keepContaining(Rows& rows, std::string_view folded) const {
    if (!valueOf_.empty()) {
        std::vector<std::uint8_t> hit(valueStart_.size(), 0);
        for (int v : valuesContaining({folded}))
            hit[static_cast<std::size_t>(v)] = 1;
        std::size_t n = 0;
        for (int r : rows) {
            rows[n] = r;
            n += hit[valueOf_[static_cast<std::size_t>(r)]];
        }
        rows.resize(n);
        return;
    }
    RowBits candidates = rowsHolding(lettersOf(folded));
    keepPairs(candidates, folded);
    std::size_t n = 0;
    for (int r : rows) {
        rows[n] = r;
        n += hasRow(candidates.data(), r) ? 1 : 0;
    }
    rows.resize(n);
    if (!folded.empty() && !lettersDecide(folded)) kernel_->keep(packed(), rows, folded);
}

Rows FoldedColumn::beginningWith(std::string_view folded) const {
    if (folded.empty()) return nonEmpty();
    Rows rows;
    if (extra_ == Extra::PrefixOrder) {
        // The rows whose first six bytes agree with the prefix's lie side by side in the
        // order; the rest of a longer prefix, or one with a zero byte (which a shorter
        // cell's padding could imitate), is compared cell by cell.
        const std::size_t m = std::min(folded.size(), kKeyBytes);
        const std::uint64_t low = prefixKey(folded.substr(0, m));
        const std::uint64_t high = low | ((std::uint64_t{1} << (8 * (kKeyBytes - m))) - 1);
        const auto from = std::lower_bound(prefixKeys_.begin(), prefixKeys_.end(), low << 16);
        const auto to = std::upper_bound(from, prefixKeys_.end(), high << 16 | 0xFFFF);
        const bool exact =
            folded.size() <= kKeyBytes && folded.find('\0') == std::string_view::npos;
        RowBits found{};
        for (auto i = from; i != to; ++i) {
            const auto r = static_cast<int>(*i & 0xFFFF);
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

namespace {

// The registration id is searched by its beginning; the generic names and the companies
// are a few hundred names each, repeated over the register; the trade names and the
// dates are many and searched for any part.
FoldedColumn::Extra extraFor(Column c) {
    if (c == Column::ID) return FoldedColumn::Extra::PrefixOrder;
    if (c == Column::GX || c == Column::CX) return FoldedColumn::Extra::SharedValues;
    if (c == Column::TX || c == Column::RX) return FoldedColumn::Extra::PairSets;
    return FoldedColumn::Extra::None;
}

// The columns the scans search for a part of a cell.
bool searchedForParts(Column c) {
    return c == Column::TX || c == Column::GX || c == Column::CX || c == Column::RX;
}

}  // namespace

SearchIndex::SearchIndex(const DrugTable& table, const ScanKernel& kernel)
    : table_(&table), kernel_(&kernel) {
    for (Column c : kAllColumns)
        folded_[static_cast<std::size_t>(c)] = FoldedColumn(
            table, c, kernel, extraFor(c),
            searchedForParts(c) ? FoldedColumn::Letters::Kept : FoldedColumn::Letters::None);
    prices_.resize(kRowWords * 64);
    for (int r = 1; r <= kRowCount; ++r) {
        prices_[static_cast<std::size_t>(r)] = leadingNumber(table.cell(Column::PX, r));
    }
    plusSigns_.resize(kRowWords * 64);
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
    if (col.equalRows(foldedText, rows)) {
        std::erase_if(rows, [this, c, text](int r) { return table_->cell(c, r) != text; });
        return rows;
    }
    for (int r = 1; r <= kRowCount; ++r) {
        if (col.cell(r) == foldedText && table_->cell(c, r) == text) rows.push_back(r);
    }
    return rows;
}

bool FoldedColumn::equalRows(std::string_view folded, Rows& rows) const {
    if (valueOf_.empty() || folded.empty()) return false;
    // The name is looked for among the distinct names, and the rows that have it listed.
    for (std::size_t v = 1; v + 1 < valueStart_.size(); ++v) {
        const std::string_view value(valueBytes_.data() + valueStart_[v],
                                     valueStart_[v + 1] - valueStart_[v] - 1);
        if (value == folded) {
            rows.insert(rows.end(), rowsByValue_.begin() + rowsFrom_[v],
                        rowsByValue_.begin() + rowsFrom_[v + 1]);
            return true;
        }
    }
    return true;  // no row has it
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
