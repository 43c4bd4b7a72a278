#include "platform/lasting_memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace pomi::platform {

std::span<std::byte> lasting_memory(std::size_t bytes) {
    constexpr std::size_t kLargePage = std::size_t{2} << 20;
    if (bytes == 0 || bytes > SIZE_MAX / 2) return {};
    const std::size_t size = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    // Mapped one large page longer than needed, so the block can start on a
    // large-page boundary; the ends around it are given back.
    void* mapped = ::mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                          -1, 0);
    if (mapped == MAP_FAILED) return {};
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kLargePage - 1) & ~(std::uintptr_t{kLargePage} - 1);
    if (aligned > start) (void)::munmap(mapped, aligned - start);
    if (const std::size_t tail = start + size + kLargePage - (aligned + size); tail > 0)
        (void)::munmap(reinterpret_cast<void*>(aligned + size), tail);
    auto* block = reinterpret_cast<std::byte*>(aligned);
    // Only a wish: without large pages the block works the same, in small ones.
    (void)::madvise(block, size, MADV_HUGEPAGE);
    return {block, bytes};
}

}  // namespace pomi::platform
