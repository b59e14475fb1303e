#include "search/ScanKernels.h"

namespace vadem::search {
namespace {

void plainKeep(const PackedColumn& col, Rows& rows, std::string_view needle) {
    std::size_t n = 0;
    for (int r : rows) {
        rows[n] = r;
        n += col.cell(r).find(needle) != std::string_view::npos ? 1 : 0;
    }
    rows.resize(n);
}

const ScanKernel kPlain{"plain", plainKeep};

}  // namespace

const ScanKernel& plainKernel() {
    return kPlain;
}

std::vector<const ScanKernel*> availableKernels() {
    std::vector<const ScanKernel*> kernels{&kPlain};
#if defined(__x86_64__)
    kernels.push_back(&detail::sse2Kernel());  // every x86-64 processor has SSE2
    if (__builtin_cpu_supports("avx2")) kernels.push_back(&detail::avx2Kernel());
#endif
    return kernels;
}

const ScanKernel& bestKernel() {
    static const ScanKernel* const best = availableKernels().back();
    return *best;
}

}  // namespace vadem::search
