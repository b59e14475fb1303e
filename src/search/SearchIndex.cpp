#include "search/SearchIndex.h"

#include <array>
#include <cstring>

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

FoldedColumn::FoldedColumn(const DrugTable& table, Column column, const ScanKernel& kernel)
    : kernel_(&kernel) {
    std::size_t total = 0;
    for (int r = 1; r <= kRowCount; ++r)
        total += table.cell(column, r).size() + 1;
    // Room for a block read that starts in the last cell to stay inside the buffer.
    bytes_.resize(total + kScanPadding, '\0');
    start_.resize(kRowCount + 2);
    letters_.assign(kRowCount + 1, 0);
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
        out[at++] = '\n';
        letters_[i] = mask;
        if (mask != 0) first_[i] = out[start_[i]];
    }
    start_[kRowCount + 1] = at;
}

void FoldedColumn::keepLetters(Rows& rows, std::uint64_t required) const {
    std::size_t n = 0;
    for (int r : rows) {
        rows[n] = r;
        n += (letters_[static_cast<std::size_t>(r)] & required) == required ? 1 : 0;
    }
    rows.resize(n);
}

void FoldedColumn::keepVerified(Rows& rows, std::string_view folded) const {
    // The masks have already left only rows that hold every letter of the text: testing
    // those cell by cell never reads more than a pass over the whole column would.
    kernel_->keep(packed(), rows, folded);
}

Rows FoldedColumn::containingAll(std::initializer_list<std::string_view> folded) const {
    std::uint64_t required = 0;
    for (std::string_view f : folded)
        required |= lettersOf(f);
    if (required == 0) return nonEmpty();  // only empty texts: in every non-empty cell
    // Branch-free: a dense result (a letter in most names) costs what a sparse one does.
    Rows rows(kRowCount);
    std::size_t n = 0;
    for (int r = 1; r <= kRowCount; ++r) {
        rows[n] = r;
        n += (letters_[static_cast<std::size_t>(r)] & required) == required ? 1 : 0;
    }
    rows.resize(n);
    for (std::string_view f : folded) {
        if (!f.empty() && !maskDecides(f)) keepVerified(rows, f);
    }
    return rows;
}

void FoldedColumn::keepContaining(Rows& rows, std::string_view folded) const {
    if (folded.empty()) {
        std::size_t n = 0;
        for (int r : rows) {
            rows[n] = r;
            n += empty(r) ? 0 : 1;
        }
        rows.resize(n);
        return;
    }
    keepLetters(rows, lettersOf(folded));
    if (!maskDecides(folded)) keepVerified(rows, folded);
}

Rows FoldedColumn::beginningWith(std::string_view folded) const {
    if (folded.empty()) return nonEmpty();
    Rows rows(kRowCount);
    std::size_t n = 0;
    // The first bytes, side by side, rule out almost every row in a tight loop.
    for (int r = 1; r <= kRowCount; ++r) {
        rows[n] = r;
        n += first_[static_cast<std::size_t>(r)] == folded[0] ? 1 : 0;
    }
    rows.resize(n);
    std::size_t out = 0;
    for (int r : rows) {
        const std::string_view c = cell(r);
        if (c.size() >= folded.size() && std::memcmp(c.data(), folded.data(), folded.size()) == 0)
            rows[out++] = r;
    }
    rows.resize(out);
    return rows;
}

Rows FoldedColumn::nonEmpty() const {
    Rows rows(kRowCount);
    std::size_t n = 0;
    for (int r = 1; r <= kRowCount; ++r) {
        rows[n] = r;
        n += empty(r) ? 0 : 1;
    }
    rows.resize(n);
    return rows;
}

SearchIndex::SearchIndex(const DrugTable& table, const ScanKernel& kernel)
    : table_(&table), kernel_(&kernel) {
    for (Column c : kAllColumns)
        folded_[static_cast<std::size_t>(c)] = FoldedColumn(table, c, kernel);
    prices_.resize(kRowCount + 1);
    for (int r = 1; r <= kRowCount; ++r) {
        prices_[static_cast<std::size_t>(r)] = leadingNumber(table.cell(Column::PX, r));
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
