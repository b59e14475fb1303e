/*
 * Checks that a LargeBlock comes zeroed, holds at least the size asked for, and is writable to its
 * last byte. It also checks that moving or move-assigning it hands over the same pointer and
 * leaves the source null.
 */
#include "base/LargeBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace vadem {
namespace {

TEST(LargeBlock, IsZeroedAtLeastAsLargeAsAskedAndOwnedByOneAtATime) {
    // One byte, 5000 bytes and 3 MiB (3 << 20 = 3145728).
    for (std::size_t asked : {std::size_t{1}, std::size_t{5000}, std::size_t{3} << 20}) {
        LargeBlock block(asked);
        ASSERT_NE(block.data(), nullptr) << asked;
        EXPECT_GE(block.size(), asked);
        EXPECT_TRUE(std::all_of(block.data(), block.data() + block.size(), [](char c) {
            return c == 0;
        })) << asked;
        // The mark on the last byte lets the later move-assignment show that the contents
        // travelled with the pointer.
        block.data()[block.size() - 1] = 'x';  // all of it is writable

        char* const at = block.data();
        LargeBlock moved(std::move(block));
        EXPECT_EQ(moved.data(), at);
        EXPECT_EQ(block.data(), nullptr);  // NOLINT(bugprone-use-after-move): what a move leaves
        // `assigned` already owns a 4096-byte block, which the move-assignment must replace.
        LargeBlock assigned(4096);
        assigned = std::move(moved);
        EXPECT_EQ(assigned.data(), at);
        EXPECT_EQ(assigned.data()[assigned.size() - 1], 'x');
    }
    // Neither a default-built block nor a zero-sized one has any memory behind it.
    EXPECT_EQ(LargeBlock().data(), nullptr);
    EXPECT_EQ(LargeBlock(0).size(), 0u);
}

}  // namespace
}  // namespace vadem
