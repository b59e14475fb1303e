#include "search/SearchIndex.h"

#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "search/TextRules.h"

namespace vadem::search {

namespace {
constexpr std::size_t kPadding = 64;
bool scalarOnly = false;

bool useAvx2() {
    static const bool cpuHasAvx2 = __builtin_cpu_supports("avx2");
    return cpuHasAvx2 && !scalarOnly;
}
}  // namespace

void useScalarScansOnly(bool on) {
    scalarOnly = on;
}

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
    // Room for a block read that starts in the last cell to stay inside the buffer.
    bytes_.append(kPadding, '\0');
}

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The portable search (processors without AVX2 use it): the first position at or after
// `from` where `needle` (two bytes or more) occurs in `hay`. Blocks of 16 bytes are tested
// at once for the needle's first and last byte; only positions where both agree are
// compared in full, which reads the column many times faster than byte by byte.
std::size_t findSse2(std::string_view hay, std::size_t from, std::string_view needle) {
    const std::size_t n = hay.size(), k = needle.size();
    const char* s = hay.data();
    const __m128i first = _mm_set1_epi8(needle[0]);
    const __m128i last = _mm_set1_epi8(needle[k - 1]);
    std::size_t i = from;
    for (; i + k - 1 + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + k - 1));
        auto mask = static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        while (mask != 0) {
            const auto bit = static_cast<std::size_t>(__builtin_ctz(mask));
            if (std::memcmp(s + i + bit + 1, needle.data() + 1, k - 2) == 0) return i + bit;
            mask &= mask - 1;
        }
    }
    for (; i + k <= n; ++i) {
        if (s[i] == needle[0] && std::memcmp(s + i, needle.data(), k) == 0) return i;
    }
    return kNone;
}

std::size_t find(std::string_view hay, std::size_t from, std::string_view needle) {
    if (from >= hay.size() || needle.size() > hay.size() - from) return kNone;
    if (needle.size() == 1) {
        const void* hit = std::memchr(hay.data() + from, needle[0], hay.size() - from);
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - hay.data()) : kNone;
    }
    return findSse2(hay, from, needle);
}

// Both lists ascending: keeps the rows of `rows` that are also in `other`.
void intersect(Rows& rows, const Rows& other) {
    std::size_t out = 0, j = 0;
    for (int r : rows) {
        while (j < other.size() && other[j] < r)
            ++j;
        if (j < other.size() && other[j] == r) rows[out++] = r;
    }
    rows.resize(out);
}

// Whether a cell holds a needle, tested 32 bytes at a time: the needle's first and last
// byte are compared at every position at once, and only for needles longer than two
// bytes are the candidates compared in full. For one or two bytes there is no branch on
// the answer, so a dense result (a letter in most names) costs the same few instructions
// per row as a sparse one. Reads up to 32 bytes past the cell, which the buffer's padding
// allows; candidates past the cell's end are masked off.
__attribute__((target("avx2"))) inline bool cellHas(const char* cell, std::size_t len,
                                                    __m256i first, __m256i last,
                                                    std::string_view needle) {
    const std::size_t k = needle.size();
    if (len < k) return false;
    const std::size_t span = len - k + 1;  // positions where the needle can start
    std::uint32_t found = 0;
    for (std::size_t off = 0; off < span; off += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cell + off));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cell + off + k - 1));
        auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(
            _mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, last))));
        const std::size_t left = span - off;
        if (left < 32) mask &= (1U << left) - 1U;
        if (k <= 2) {
            found |= mask;
            continue;
        }
        while (mask != 0) {
            const auto bit = static_cast<std::size_t>(__builtin_ctz(mask));
            if (std::memcmp(cell + off + bit + 1, needle.data() + 1, k - 2) == 0) return true;
            mask &= mask - 1;
        }
    }
    return found != 0;
}

// Every row whose cell holds a short needle, row by row.
__attribute__((target("avx2"))) Rows rowsHavingShort(const std::string& bytes,
                                                     const std::vector<std::uint32_t>& start,
                                                     std::string_view needle) {
    const __m256i first = _mm256_set1_epi8(needle[0]);
    const __m256i last = _mm256_set1_epi8(needle[needle.size() - 1]);
    Rows rows(kRowCount);
    std::size_t n = 0;
    for (int r = 1; r <= kRowCount; ++r) {
        const std::uint32_t b = start[static_cast<std::size_t>(r)];
        const std::uint32_t len = start[static_cast<std::size_t>(r) + 1] - b - 1;
        rows[n] = r;
        n += cellHas(bytes.data() + b, len, first, last, needle) ? 1 : 0;
    }
    rows.resize(n);
    return rows;
}

// Keeps the rows of `rows` whose cell holds the needle.
__attribute__((target("avx2"))) void keepHaving(const std::string& bytes,
                                                const std::vector<std::uint32_t>& start, Rows& rows,
                                                std::string_view needle) {
    const __m256i first = _mm256_set1_epi8(needle[0]);
    const __m256i last = _mm256_set1_epi8(needle[needle.size() - 1]);
    std::size_t n = 0;
    for (int r : rows) {
        const std::uint32_t b = start[static_cast<std::size_t>(r)];
        const std::uint32_t len = start[static_cast<std::size_t>(r) + 1] - b - 1;
        rows[n] = r;
        n += cellHas(bytes.data() + b, len, first, last, needle) ? 1 : 0;
    }
    rows.resize(n);
}

// The whole scan in one loop, so that a dense result (a letter found in most rows) costs
// a few instructions per row: after a hit the scan jumps straight to the next cell.
__attribute__((target("avx2"))) Rows containingAvx2(std::string_view all,
                                                    const std::vector<std::uint32_t>& start,
                                                    std::string_view needle) {
    Rows rows;
    const char* s = all.data();
    const std::size_t n = all.size(), k = needle.size();
    const __m256i first = _mm256_set1_epi8(needle[0]);
    const __m256i last = _mm256_set1_epi8(needle[k - 1]);
    std::size_t i = 0;
    int row = 1;
    // Records a verified hit at p; returns where the scan goes on.
    auto hit = [&](std::size_t p) -> std::size_t {
        while (start[static_cast<std::size_t>(row) + 1] <= p)
            ++row;
        const std::size_t next = start[static_cast<std::size_t>(row) + 1];
        if (p + k < next) {  // within the cell, not running into its separator
            rows.push_back(row++);
            return next;
        }
        return p + 1;
    };
    while (i + k - 1 + 32 <= n) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + k - 1));
        auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(
            _mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, last))));
        std::size_t nextI = i + 32;
        while (mask != 0) {
            const std::size_t p = i + static_cast<std::size_t>(__builtin_ctz(mask));
            mask &= mask - 1;
            if (k > 2 && std::memcmp(s + p + 1, needle.data() + 1, k - 2) != 0) continue;
            const std::size_t resume = hit(p);
            if (resume > p + 1) {
                nextI = resume;
                break;
            }
        }
        i = nextI;
    }
    for (; i + k <= n; ++i) {
        if (s[i] == needle[0] && std::memcmp(s + i, needle.data(), k) == 0) i = hit(i) - 1;
    }
    return rows;
}

}  // namespace

Rows FoldedColumn::containing(std::string_view folded) const {
    if (folded.empty()) return nonEmpty();
    const bool avx2 = useAvx2();
    if (avx2 && folded.size() <= 2) return rowsHavingShort(bytes_, start_, folded);
    if (avx2) return containingAvx2(bytes(), start_, folded);
    Rows rows;
    const std::string_view all = bytes();
    std::size_t pos = 0;
    int row = 1;
    while (row <= kRowCount) {
        const std::size_t p = find(all, pos, folded);
        if (p == kNone) break;
        while (start_[row + 1] <= p)
            ++row;
        // A hit that runs into the separator spans two cells: not a match.
        if (p + folded.size() < start_[row + 1]) {
            rows.push_back(row);
            pos = start_[row + 1];
            ++row;
        } else {
            pos = p + 1;
        }
    }
    return rows;
}

void FoldedColumn::keepContaining(Rows& rows, std::string_view folded) const {
    const bool avx2 = useAvx2();
    if (avx2 && !folded.empty()) {
        keepHaving(bytes_, start_, rows, folded);
        return;
    }
    // Many candidates: one pass over the whole column is cheaper than a search per row.
    if (rows.size() > 1024) {
        intersect(rows, containing(folded));
        return;
    }
    std::size_t out = 0;
    for (int r : rows) {
        std::string_view c = cell(r);
        bool match = !c.empty() && (folded.empty() || c.find(folded) != std::string_view::npos);
        if (match) rows[out++] = r;
    }
    rows.resize(out);
}

Rows FoldedColumn::beginningWith(std::string_view folded) const {
    if (folded.empty()) return nonEmpty();
    Rows rows;
    const char* s = bytes_.data();
    const std::size_t k = folded.size();
    for (int r = 1; r <= kRowCount; ++r) {
        const std::size_t b = start_[r], len = start_[r + 1] - b - 1;
        // The first byte rules out almost every row before a full comparison.
        if (len >= k && s[b] == folded[0] && std::memcmp(s + b, folded.data(), k) == 0) {
            rows.push_back(r);
        }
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
    // The longer text is the rarer one as a rule: scan for it, then test the few rows left.
    if (foldedB.size() > foldedA.size()) {
        std::swap(a, b);
        std::swap(foldedA, foldedB);
    }
    Rows rows = folded(a).containing(foldedA);
    folded(b).keepContaining(rows, foldedB);
    return rows;
}

}  // namespace vadem::search
