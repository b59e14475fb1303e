#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "catalogue/DrugTable.h"

// The loops that read a folded column for a text: one plain C++ version that builds on
// any processor, and vectorised ones for the processors that have them. A search index
// carries the kernel it was made with, so tests run every kernel on one machine.
namespace vadem::search {

using Rows = std::vector<int>;

// A set of rows as bits: bit r (of word r / 64) stands for row r; bit 0 and the bits
// after kRowCount stay clear.
inline constexpr std::size_t kRowWords = (kRowCount + 1 + 63) / 64;
using RowBits = std::array<std::uint64_t, kRowWords>;

inline bool hasRow(const std::uint64_t* bits, int row) {
    const auto r = static_cast<unsigned>(row);
    return ((bits[r / 64] >> (r % 64)) & 1U) != 0;
}
inline void addRow(std::uint64_t* bits, int row) {
    const auto r = static_cast<unsigned>(row);
    bits[r / 64] |= std::uint64_t{1} << (r % 64);
}

// Readable bytes after the end of a packed column, so that a block read that starts in
// the last cell stays inside the buffer.
inline constexpr std::size_t kScanPadding = 64;

// A folded column as the kernels read it: cell r (1..kRowCount) runs from start[r] to
// start[r + 1] - 2, followed by one separator byte; start[kRowCount + 1] is the end.
// Bit p of `ends` (word p / 64) is set when byte p is a separator: the separator is a
// line feed, which a cell may hold too, so its value alone does not tell.
struct PackedColumn {
    const char* bytes = nullptr;
    const std::uint32_t* start = nullptr;
    const std::uint64_t* ends = nullptr;

    std::size_t size() const { return start[kRowCount + 1]; }
    std::string_view cell(int row) const {
        const auto r = static_cast<std::size_t>(row);
        return {bytes + start[r], start[r + 1] - start[r] - 1};
    }
};

struct ScanKernel {
    std::string_view name;
    // Keeps the rows of `rows` whose cell contains `needle` (one byte or more), cell by
    // cell (the letter masks have ruled out most rows before).
    void (*keep)(const PackedColumn& column, Rows& rows, std::string_view needle);
    // Adds to `rows` every row whose cell contains `needle` (one byte or more, no line
    // feed), in one pass over the whole column that never branches on a row.
    void (*mark)(const PackedColumn& column, std::string_view needle, RowBits& rows);
    // Appends the rows of the set in ascending order.
    void (*list)(const RowBits& rows, Rows& out);
};

// Builds and runs on every processor.
const ScanKernel& plainKernel();
// The kernels this processor can run, the plain one first.
std::vector<const ScanKernel*> availableKernels();
// The fastest kernel this processor can run, chosen once from its features.
const ScanKernel& bestKernel();

namespace detail {

#if defined(__x86_64__)
const ScanKernel& sse2Kernel();
const ScanKernel& avx2Kernel();
#endif

// Turns the needle starts found in one 64-byte block of a column into rows, the blocks
// taken in order from the first. Adding the starts to the bytes that are not separators
// carries a one into the separator that ends each cell holding a start (and no further,
// as the separator's own bit is clear); the carry out of a block goes on into the next.
struct RowMarker {
    const std::uint64_t* ends;
    std::uint64_t carry = 0;
    int firstRow = 1;  // the row of the block's first byte

    // `Compress(hits, ends)` gathers the bits of `hits` at the places of the bits of `ends`
    // to the bottom, in order: bit i of the answer stands for row firstRow + i.
    template <std::uint64_t (*Compress)(std::uint64_t, std::uint64_t)>
    __attribute__((always_inline)) void block(std::size_t b, std::uint64_t starts, RowBits& rows) {
        const std::uint64_t e = ends[b];
        std::uint64_t sum = 0;
        const bool c1 = __builtin_add_overflow(~e, starts, &sum);
        const bool c2 = __builtin_add_overflow(sum, carry, &sum);
        carry = (c1 || c2) ? 1 : 0;
        const std::uint64_t got = Compress(sum & e, e);
        const auto r = static_cast<unsigned>(firstRow);
        rows[r / 64] |= got << (r % 64);
        if (r / 64 + 1 < kRowWords) rows[r / 64 + 1] |= (got >> 1) >> (63 - r % 64);
        firstRow += __builtin_popcountll(e);
    }
};

// Compress for RowMarker without a special instruction: a block holds a few cells as a
// rule, so the first hits are taken without a branch on their number, which no predictor
// could guess.
__attribute__((always_inline)) inline std::uint64_t compressBits(std::uint64_t hit,
                                                                 std::uint64_t e) {
    std::uint64_t got = 0;
    for (int i = 0; i < 3; ++i) {
        const std::uint64_t below = (hit & (0 - hit)) - 1;
        const std::uint64_t bit = std::uint64_t{1} << (__builtin_popcountll(e & below) & 63);
        got |= hit != 0 ? bit : 0;
        hit &= hit - 1;
    }
    for (; hit != 0; hit &= hit - 1) {
        const std::uint64_t below = (hit & (0 - hit)) - 1;
        got |= std::uint64_t{1} << __builtin_popcountll(e & below);
    }
    return got;
}

// Appends the rows of the set in ascending order; the kernels give it the count
// instruction of their processor.
template <int (*Count)(std::uint64_t)>
__attribute__((always_inline)) inline void listRows(const RowBits& bits, Rows& out) {
    std::size_t n = 0;
    for (std::uint64_t w : bits)
        n += static_cast<std::size_t>(Count(w));
    const std::size_t old = out.size();
    out.resize(old + n);
    int* at = out.data() + old;
    for (std::size_t i = 0; i < kRowWords; ++i) {
        const int base = static_cast<int>(i * 64);
        for (std::uint64_t w = bits[i]; w != 0; w &= w - 1)
            *at++ = base + __builtin_ctzll(w);
    }
}

}  // namespace detail
}  // namespace vadem::search
