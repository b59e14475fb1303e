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

// The needle's starts in 64 bytes at `p`, within `starts`: its first min(k, 4) bytes and its last
// one compared at every position, the rest of a longer needle checked start by start.
std::uint64_t sse2Starts(const char* p, std::string_view needle, std::uint64_t starts) {
    const std::size_t k = needle.size();
    const std::size_t exact = k < 4 ? k : 4;
    for (std::size_t j = 0; j <= exact; ++j) {
        const std::size_t at = j == exact ? k - 1 : j;
        const __m128i want = _mm_set1_epi8(needle[at]);
        std::uint64_t m = 0;
        for (std::size_t q = 0; q < 4; ++q) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * q + at));
            m |= static_cast<std::uint64_t>(
                     static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, want))))
                 << (16 * q);
        }
        starts &= m;
    }
    if (k > 5) {
        for (std::uint64_t m = starts; m != 0; m &= m - 1) {
            const auto bit = static_cast<std::size_t>(__builtin_ctzll(m));
            if (std::memcmp(p + bit + 4, needle.data() + 4, k - 5) != 0)
                starts &= ~(std::uint64_t{1} << bit);
        }
    }
    return starts;
}

void sse2Mark(const PackedColumn& col, std::string_view needle, RowBits& rows) {
    const std::size_t k = needle.size();
    const std::size_t size = col.size();
    if (size < k) return;
    const std::size_t positions = size - k + 1;  // where the needle can start
    RowMarker marker{col.ends};
    for (std::size_t b = 0; b * 64 < size; ++b) {
        std::uint64_t starts = 0;
        if (b * 64 < positions) {
            const std::size_t left = positions - b * 64;
            starts = sse2Starts(col.bytes + b * 64, needle,
                                left < 64 ? (std::uint64_t{1} << left) - 1 : ~std::uint64_t{0});
        }
        marker.block<compressBits>(b, starts, rows);
    }
}

// The bit gathering instruction of the processors with AVX2 (BMI2).
__attribute__((target("bmi2"))) inline std::uint64_t compressPext(std::uint64_t hit,
                                                                  std::uint64_t e) {
    return _pext_u64(hit, e);
}

// The same with AVX2, 32 positions a compare, and the needle's bytes broadcast once.
// `Exact` of the needle's first bytes are compared at every position (all of a needle
// that short), and its last byte too when it is longer.
template <std::size_t Exact>
__attribute__((target("avx2,popcnt,bmi2"))) void avx2MarkWith(const PackedColumn& col,
                                                              std::string_view needle,
                                                              RowBits& rows) {
    const std::size_t k = needle.size();
    const std::size_t size = col.size();
    if (size < k) return;
    const std::size_t positions = size - k + 1;
    const bool last = k > Exact;
    // Single vectors, not an array: an array could be put on the stack, which would
    // need an alignment not every platform gives.
    const __m256i w0 = _mm256_set1_epi8(needle[0]);
    const __m256i w1 = _mm256_set1_epi8(needle[Exact > 1 ? 1 : 0]);
    const __m256i w2 = _mm256_set1_epi8(needle[Exact > 2 ? 2 : 0]);
    const __m256i w3 = _mm256_set1_epi8(needle[Exact > 3 ? 3 : 0]);
    const __m256i wl = _mm256_set1_epi8(needle[k - 1]);
    RowMarker marker{col.ends};
    for (std::size_t b = 0; b * 64 < size; ++b) {
        std::uint64_t starts = 0;
        if (b * 64 < positions) {
            const char* p = col.bytes + b * 64;
            std::uint64_t half[2];
            for (std::size_t h = 0; h < 2; ++h) {
                const char* q = p + 32 * h;
                auto same = [q](std::size_t at, __m256i w) __attribute__((target("avx2"))) {
                    return _mm256_cmpeq_epi8(
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + at)), w);
                };
                __m256i m = same(0, w0);
                if constexpr (Exact > 1) m = _mm256_and_si256(m, same(1, w1));
                if constexpr (Exact > 2) m = _mm256_and_si256(m, same(2, w2));
                if constexpr (Exact > 3) m = _mm256_and_si256(m, same(3, w3));
                if (last) m = _mm256_and_si256(m, same(k - 1, wl));
                half[h] = static_cast<std::uint32_t>(_mm256_movemask_epi8(m));
            }
            starts = half[0] | (half[1] << 32);
            const std::size_t left = positions - b * 64;
            if (left < 64) starts &= (std::uint64_t{1} << left) - 1;
            if (k > Exact + 1) {
                for (std::uint64_t m = starts; m != 0; m &= m - 1) {
                    const auto bit = static_cast<std::size_t>(__builtin_ctzll(m));
                    if (!sameBytes(p + bit + Exact, needle.data() + Exact, k - Exact - 1))
                        starts &= ~(std::uint64_t{1} << bit);
                }
            }
        }
        marker.block<compressPext>(b, starts, rows);
    }
}

void avx2Mark(const PackedColumn& col, std::string_view needle, RowBits& rows) {
    switch (needle.size()) {
        case 1:
            return avx2MarkWith<1>(col, needle, rows);
        case 2:
            return avx2MarkWith<2>(col, needle, rows);
        case 3:
            return avx2MarkWith<3>(col, needle, rows);
        default:
            return avx2MarkWith<4>(col, needle, rows);
    }
}

int countBits(std::uint64_t w) {
    return __builtin_popcountll(w);
}

void sse2List(const RowBits& rows, Rows& out) {
    listRows<countBits>(rows, out);
}

// For every byte value, the places of its set bits, in order.
struct BytePlaces {
    std::int32_t at[256][8];
};
constexpr BytePlaces makeBytePlaces() {
    BytePlaces t{};
    for (int b = 0; b < 256; ++b) {
        int n = 0;
        for (int i = 0; i < 8; ++i) {
            if ((b >> i) & 1) t.at[b][n++] = i;
        }
    }
    return t;
}
constexpr BytePlaces kBytePlaces = makeBytePlaces();

// Eight rows a store: a byte of the set picks the places of its bits from the table, the
// store writes all eight, and the output moves on by the number that counted. A dense
// set costs no branch per row. (Every processor with AVX2 has the population count
// instruction.)
__attribute__((target("avx2,popcnt"))) void avx2List(const RowBits& rows, Rows& out) {
    std::size_t n = 0;
    for (std::uint64_t w : rows)
        n += static_cast<std::size_t>(__builtin_popcountll(w));
    const std::size_t old = out.size();
    out.resize(old + n + 8);  // room for the last store's unused lanes
    int* at = out.data() + old;
    for (std::size_t i = 0; i < kRowWords; ++i) {
        std::uint64_t w = rows[i];
        for (int byte = 0; w != 0; ++byte, w >>= 8) {
            const auto b = static_cast<unsigned>(w & 0xFF);
            const __m256i places =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kBytePlaces.at[b]));
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(at),
                _mm256_add_epi32(places, _mm256_set1_epi32(static_cast<int>(i * 64) + byte * 8)));
            at += __builtin_popcount(b);
        }
    }
    out.resize(old + n);
}

const ScanKernel kSse2{"sse2", sse2Keep, sse2Mark, sse2List};
const ScanKernel kAvx2{"avx2", avx2Keep, avx2Mark, avx2List};

}  // namespace

const ScanKernel& sse2Kernel() {
    return kSse2;
}
const ScanKernel& avx2Kernel() {
    return kAvx2;
}

}  // namespace vadem::search::detail

#endif
