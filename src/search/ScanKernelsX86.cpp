// The vectorised kernels. Only unaligned loads are used, and each vector lives in a
// register within one function: nothing relies on a 32-byte aligned stack, which not
// every platform's calling convention gives.
#include "search/ScanKernels.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstring>

namespace vadem::search::detail {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// SSE2 (every x86-64 processor): the first position at or after `from` where `needle`
// (two bytes or more) occurs in `hay`. Blocks of 16 positions are tested at once for the
// needle's first and last byte; only where both agree is the rest compared.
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

Rows sse2Containing(const PackedColumn& col, std::string_view needle) {
    const std::string_view all(col.bytes, col.size());
    return containingWith(col, needle.size(), [&](std::size_t from) -> std::size_t {
        if (from >= all.size()) return all.size();
        if (needle.size() == 1) {
            const void* hit = std::memchr(all.data() + from, needle[0], all.size() - from);
            return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - all.data())
                       : all.size();
        }
        const std::size_t p = findSse2(all, from, needle);
        return p == kNone ? all.size() : p;
    });
}

// Whether a cell holds the needle, 16 positions at a time. Reads up to 16 bytes past the
// cell, which the padding allows; candidates past the cell's end are masked off.
bool cellHasSse2(const char* cell, std::size_t len, std::string_view needle) {
    const std::size_t k = needle.size();
    if (len < k) return false;
    const __m128i first = _mm_set1_epi8(needle[0]);
    const __m128i last = _mm_set1_epi8(needle[k - 1]);
    const std::size_t span = len - k + 1;
    for (std::size_t off = 0; off < span; off += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cell + off));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cell + off + k - 1));
        auto mask = static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        const std::size_t left = span - off;
        if (left < 16) mask &= (1U << left) - 1U;
        while (mask != 0) {
            const auto bit = static_cast<std::size_t>(__builtin_ctz(mask));
            if (k <= 2 || std::memcmp(cell + off + bit + 1, needle.data() + 1, k - 2) == 0)
                return true;
            mask &= mask - 1;
        }
    }
    return false;
}

void sse2Keep(const PackedColumn& col, Rows& rows, std::string_view needle) {
    std::size_t n = 0;
    for (int r : rows) {
        const std::string_view c = col.cell(r);
        rows[n] = r;
        n += cellHasSse2(c.data(), c.size(), needle) ? 1 : 0;
    }
    rows.resize(n);
}

// AVX2. Whether a cell holds a needle, 32 positions at a time: the needle's first and
// last byte are compared at every position at once, and only for needles longer than two
// bytes are the candidates compared in full. For one or two bytes there is no branch on
// the answer, so a dense result costs the same few instructions per row as a sparse one.
// Reads up to 32 bytes past the cell, which the padding allows. Always inlined into its
// callers, so that the needle's vectors stay in registers and are never passed.
__attribute__((target("avx2"), always_inline)) inline bool cellHasAvx2(const char* cell,
                                                                       std::size_t len,
                                                                       std::string_view needle) {
    const std::size_t k = needle.size();
    if (len < k) return false;
    const __m256i first = _mm256_set1_epi8(needle[0]);
    const __m256i last = _mm256_set1_epi8(needle[k - 1]);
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

__attribute__((target("avx2"))) void avx2Keep(const PackedColumn& col, Rows& rows,
                                              std::string_view needle) {
    std::size_t n = 0;
    for (int r : rows) {
        const std::string_view c = col.cell(r);
        rows[n] = r;
        n += cellHasAvx2(c.data(), c.size(), needle) ? 1 : 0;
    }
    rows.resize(n);
}

// The whole column in one loop, so that a dense result costs a few instructions per row:
// after a hit the scan jumps straight to the next cell.
__attribute__((target("avx2"))) Rows avx2Containing(const PackedColumn& col,
                                                    std::string_view needle) {
    const std::size_t n = col.size(), k = needle.size();
    if (k <= 2) {  // every row: the cell test has no branch on the answer
        Rows rows(kRowCount);
        std::size_t found = 0;
        for (int r = 1; r <= kRowCount; ++r) {
            const std::string_view c = col.cell(r);
            rows[found] = r;
            found += cellHasAvx2(c.data(), c.size(), needle) ? 1 : 0;
        }
        rows.resize(found);
        return rows;
    }
    Rows rows;
    const char* s = col.bytes;
    const std::uint32_t* start = col.start;
    const __m256i first = _mm256_set1_epi8(needle[0]);
    const __m256i last = _mm256_set1_epi8(needle[k - 1]);
    std::size_t i = start[1];
    int row = 1;
    // Records a verified hit at p; returns where the scan goes on.
    auto hit = [&rows, &row, start, k](std::size_t p) -> std::size_t {
        while (start[row + 1] <= p)
            ++row;
        const std::size_t next = start[row + 1];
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
            if (std::memcmp(s + p + 1, needle.data() + 1, k - 2) != 0) continue;
            const std::size_t resume = hit(p);
            if (resume > p + 1) {
                nextI = resume;
                break;
            }
        }
        i = nextI;
    }
    for (; i + k <= n && row <= kRowCount; ++i) {
        if (s[i] == needle[0] && std::memcmp(s + i, needle.data(), k) == 0) i = hit(i) - 1;
    }
    return rows;
}

const ScanKernel kSse2{"sse2", sse2Containing, sse2Keep};
const ScanKernel kAvx2{"avx2", avx2Containing, avx2Keep};

}  // namespace

const ScanKernel& sse2Kernel() {
    return kSse2;
}
const ScanKernel& avx2Kernel() {
    return kAvx2;
}

}  // namespace vadem::search::detail

#endif
