#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "catalogue/DrugTable.h"

// The loops that read a folded column for a text: one plain C++ version that builds on
// any processor, and vectorised ones for the processors that have them. A search index
// carries the kernel it was made with, so tests run every kernel on one machine.
namespace vadem::search {

using Rows = std::vector<int>;

// Readable bytes after the end of a packed column, so that a block read that starts in
// the last cell stays inside the buffer.
inline constexpr std::size_t kScanPadding = 64;

// A folded column as the kernels read it: cell r (1..kRowCount) runs from start[r] to
// start[r + 1] - 2, followed by one separator byte; start[kRowCount + 1] is the end.
struct PackedColumn {
    const char* bytes = nullptr;
    const std::uint32_t* start = nullptr;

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

}  // namespace detail
}  // namespace vadem::search
