#pragma once
// The program's clocks held at a chosen local time for as long as the object
// lives: the system clocks come back however the test ends.
#include <gtest/gtest.h>

#include <string>

#include "core/src/clock.h"

namespace pomi::test {

class FixedClock {
public:
    explicit FixedClock(const std::string& stamp) { set(stamp); }
    ~FixedClock() { clock::use_system(); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    // Moves the wall clock to `stamp`; the monotonic clock keeps its reading.
    void set(const std::string& stamp) {
        const std::optional<std::int64_t> wall = clock::wall_from_local(stamp);
        ASSERT_TRUE(wall) << stamp;
        clock::set_fixed(*wall, clock::mono_millis());
    }
};

}  // namespace pomi::test
