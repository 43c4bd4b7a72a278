#pragma once
// Memory that stays with the program once it has been touched: a first
// touch of a page costs a page fault, which is dear on a virtual machine.
#include <cstddef>
#include <span>

namespace pomi::platform {

// A block of at least `bytes` zeroed bytes, aligned to 4 KiB, that stays
// until the program ends. Only the parts written to take up memory. Where
// the system offers large pages the block asks for them, so filling it takes
// one page fault per 2 MiB instead of one per 4 KiB. Empty when the memory
// cannot be had.
std::span<std::byte> lasting_memory(std::size_t bytes);

}  // namespace pomi::platform
