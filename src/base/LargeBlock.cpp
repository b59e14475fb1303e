#include "base/LargeBlock.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

// Under AddressSanitizer a block is a heap allocation, so that reading past it is caught.
#if defined(__SANITIZE_ADDRESS__)
#define VADEM_LARGE_BLOCK_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VADEM_LARGE_BLOCK_FROM_HEAP 1
#endif
#endif

namespace vadem {

#if !defined(VADEM_LARGE_BLOCK_FROM_HEAP)
namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}
#endif

LargeBlock::LargeBlock(std::size_t bytes) {
    if (bytes == 0) return;
#if defined(VADEM_LARGE_BLOCK_FROM_HEAP)
    size_ = bytes;  // not rounded up: the sanitizer guards the very end
    mapping_ = std::calloc(size_, 1);
    if (!mapping_) throw std::bad_alloc();
    mappingSize_ = size_;
    data_ = static_cast<char*>(mapping_);
#elif defined(_WIN32)
    size_ = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    // Committed memory is zeroed and given page by page on first touch, as on Linux.
    mapping_ = ::VirtualAlloc(nullptr, size_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!mapping_) throw std::bad_alloc();
    mappingSize_ = size_;
    data_ = static_cast<char*>(mapping_);
#else
    size_ = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    // One huge page more than needed, so that an aligned start lies within; the pages of
    // the slack are never touched, so they cost address space only.
    mappingSize_ = size_ + kHugePage;
    mapping_ =
        ::mmap(nullptr, mappingSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping_ == MAP_FAILED) {
        mapping_ = nullptr;
        throw std::bad_alloc();
    }
    const auto at = reinterpret_cast<std::uintptr_t>(mapping_);
    data_ = reinterpret_cast<char*>((at + kHugePage - 1) / kHugePage * kHugePage);
#ifdef MADV_HUGEPAGE
    // Only a request: refused (THP off, or no huge page free), the pages are the usual ones.
    (void)::madvise(data_, size_, MADV_HUGEPAGE);
#endif
#endif
}

LargeBlock::~LargeBlock() {
    release();
}

LargeBlock::LargeBlock(LargeBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapping_(std::exchange(other.mapping_, nullptr)),
      mappingSize_(std::exchange(other.mappingSize_, 0)) {}

LargeBlock& LargeBlock::operator=(LargeBlock&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapping_ = std::exchange(other.mapping_, nullptr);
        mappingSize_ = std::exchange(other.mappingSize_, 0);
    }
    return *this;
}

void LargeBlock::release() noexcept {
    if (!mapping_) return;
#if defined(VADEM_LARGE_BLOCK_FROM_HEAP)
    std::free(mapping_);
#elif defined(_WIN32)
    ::VirtualFree(mapping_, 0, MEM_RELEASE);
#else
    ::munmap(mapping_, mappingSize_);
#endif
    mapping_ = nullptr;
    data_ = nullptr;
    size_ = mappingSize_ = 0;
}

}  // namespace vadem
