#pragma once
// Random bytes from the kernel.
#include <span>

#include "core/src/result.h"

namespace pomi::platform {

// Fills `out` from the kernel's random source, waiting until it is seeded.
// Fails with the system's error text; then `out` must not be used.
Status random_bytes(std::span<unsigned char> out);

}  // namespace pomi::platform
