/*
 * Checks that lasting_memory gives zeroed, writable, 4096-aligned blocks of exactly the asked
 * size, and an empty span for zero or oversized requests.
 */
#include "platform/lasting_memory.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace pomi::platform {
namespace {

TEST(LastingMemory, GivesZeroedWritableBlocksAndNothingForSizesItCannotGive) {
    // The sizes are two bytes, exactly 4096 bytes, and 3 MiB plus 5 bytes, which ends a few bytes
    // past a 4096-byte boundary.
    for (std::size_t bytes : {std::size_t{2}, std::size_t{4096}, (std::size_t{3} << 20) + 5}) {
        SCOPED_TRACE(bytes);
        const std::span<std::byte> block = lasting_memory(bytes);
        ASSERT_EQ(block.size(), bytes);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.data()) % 4096, 0u);
        EXPECT_EQ(block.front(), std::byte{0});
        EXPECT_EQ(block.back(), std::byte{0});
        block.front() = std::byte{0x5A};
        block.back() = std::byte{0xA5};
        EXPECT_EQ(block.front(), std::byte{0x5A});
        EXPECT_EQ(block.back(), std::byte{0xA5});
    }
    EXPECT_TRUE(lasting_memory(0).empty());
    EXPECT_TRUE(lasting_memory(SIZE_MAX).empty());
    EXPECT_TRUE(lasting_memory(SIZE_MAX / 2 + 1).empty());
}

}  // namespace
}  // namespace pomi::platform
