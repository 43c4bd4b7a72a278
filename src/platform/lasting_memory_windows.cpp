#include "platform/lasting_memory.h"

#include <windows.h>

#include <cstdint>

namespace pomi::platform {

std::span<std::byte> lasting_memory(std::size_t bytes) {
    if (bytes == 0 || bytes > SIZE_MAX / 2) return {};
    // Reserved and committed at once; pages take memory when first written.
    void* block = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (block == nullptr) return {};
    return {static_cast<std::byte*>(block), bytes};
}

}  // namespace pomi::platform
