/*
 * The plain kernel, and the choice among kernels. availableKernels lists plain first, then SSE2,
 * then AVX2 when the processor reports both AVX2 and BMI2. bestKernel takes the last entry once
 * and keeps it.
 */
#include "search/ScanKernels.h"

#include <bit>

namespace vadem::search {

namespace {

void plainKeep(const PackedColumn& col, Rows& rows, std::string_view needle) {
    std::size_t n = 0;
    for (int r : rows) {
        // Each row is written back before the test, so the kept rows stay in order and the list
        // shrinks in place without a branch.
        rows[n] = r;
        n += col.cell(r).find(needle) != std::string_view::npos ? 1 : 0;
    }
    rows.resize(n);
}

// Every place of the needle in turn, and the row that holds it.
void plainMark(const PackedColumn& col, std::string_view needle, RowBits& rows) {
    const std::string_view all(col.bytes, col.size());
    int row = 1;
    for (std::size_t p = all.find(needle); p != std::string_view::npos;
         p = all.find(needle, p + 1)) {
        // Matches come in ascending position, so the row only moves forward; a needle without a
        // line feed cannot span a separator into the next cell.
        while (col.start[row + 1] <= p)
            ++row;
        addRow(rows.data(), row);
    }
}

int countBits(std::uint64_t w) {
    return std::popcount(w);
}

void plainList(const RowBits& rows, Rows& out) {
    detail::listRows<countBits>(rows, out);
}

const ScanKernel kPlain{"plain", plainKeep, plainMark, plainList};

}  // namespace

const ScanKernel& plainKernel() {
    return kPlain;
}

std::vector<const ScanKernel*> availableKernels() {
    std::vector<const ScanKernel*> kernels{&kPlain};
#if defined(__x86_64__)
    kernels.push_back(&detail::sse2Kernel());  // every x86-64 processor has SSE2
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2"))
        kernels.push_back(&detail::avx2Kernel());
#endif
    return kernels;
}

const ScanKernel& bestKernel() {
    // Initialised on first call only.
    static const ScanKernel* const best = availableKernels().back();
    return *best;
}

}  // namespace vadem::search
