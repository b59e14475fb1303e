#pragma once

#include <cstddef>

namespace vadem {

// Zeroed memory for data of megabytes (the register's file buffer and its columns), whose
// pages the system hands over on first touch. On Linux the block is aligned to 2 MB and asks
// for transparent huge pages: where they are granted, the first touch of each 2 MB costs one
// page fault instead of 512 — and on a virtual machine those faults are most of what loading
// the register costs. Elsewhere, or where they are not granted, it is plain zeroed memory;
// under AddressSanitizer a heap allocation of the very size asked, so that reading past it
// is caught.
class LargeBlock final {
public:
    LargeBlock() = default;
    // At least `bytes` bytes; throws std::bad_alloc when the system has no room.
    explicit LargeBlock(std::size_t bytes);
    ~LargeBlock();
    LargeBlock(LargeBlock&& other) noexcept;
    LargeBlock& operator=(LargeBlock&& other) noexcept;
    LargeBlock(const LargeBlock&) = delete;
    LargeBlock& operator=(const LargeBlock&) = delete;

    char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    void release() noexcept;

    char* data_ = nullptr;
    std::size_t size_ = 0;
    void* mapping_ = nullptr;  // what was asked of the system, which data_ lies in
    std::size_t mappingSize_ = 0;
};

}  // namespace vadem
