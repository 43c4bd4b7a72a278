#pragma once
// How long one print job may take before it gives up.
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace pomi::platform {

// A job gives up after `base` plus `per_byte` for every byte of its stream
// (5 s plus 10 ms per byte unless a caller says otherwise).
struct WriteDeadline {
    std::chrono::milliseconds base{5000};
    std::chrono::milliseconds per_byte{10};

    // The moment a job of `bytes` bytes starting now gives up.
    std::chrono::steady_clock::time_point from_now(std::size_t bytes) const {
        return std::chrono::steady_clock::now() + base + per_byte * static_cast<std::int64_t>(bytes);
    }
};

}  // namespace pomi::platform
