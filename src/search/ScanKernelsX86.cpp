// The vectorised kernels. Only unaligned loads are used, and no function is called while
// a 256-bit vector is live (calls clobber the vector registers, which would spill them to
// 32-byte aligned stack slots): nothing relies on a 32-byte aligned stack, which not
// every platform's calling convention gives.
#include "search/ScanKernels.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstring>

namespace vadem::search::detail {
namespace {

// memcmp(a, b, n) == 0 without a call, for the AVX2 loops (the rest of a needle is short).
__attribute__((always_inline)) inline bool sameBytes(const char* a, const char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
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
            if (sameBytes(cell + off + bit + 1, needle.data() + 1, k - 2)) return true;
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

const ScanKernel kSse2{"sse2", sse2Keep};
const ScanKernel kAvx2{"avx2", avx2Keep};

}  // namespace

const ScanKernel& sse2Kernel() {
    return kSse2;
}
const ScanKernel& avx2Kernel() {
    return kAvx2;
}

}  // namespace vadem::search::detail

#endif
