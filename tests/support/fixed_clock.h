#pragma once
// Holds the program's clock fixed for the life of the guard and returns it to
// the system clock when the guard ends, also when a failed assertion leaves
// the test early.
//
//   FixedClock fixed("2026-12-11 09:00:00");
//   fixed.set(fixed.wall() + 60);          // moves it; clock::advance works too
//   fixed.set("2026-12-12 00:00:00");      // the monotonic clock keeps its reading
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "core/src/clock.h"

namespace pomi {

class FixedClock {
public:
    explicit FixedClock(std::int64_t wall_seconds) { set(wall_seconds); }
    // A local time stamp "YYYY-MM-DD HH:MM:SS"; the monotonic clock keeps its reading.
    explicit FixedClock(std::string_view local_stamp) { set(local_stamp); }
    ~FixedClock() { clock::use_system(); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    void set(std::int64_t wall_seconds, std::int64_t mono_millis = 1'000'000) {
        wall_ = wall_seconds;
        clock::set_fixed(wall_seconds, mono_millis);
    }
    void set(std::string_view local_stamp) {
        const auto wall = clock::wall_from_local(local_stamp);
        if (!wall) ADD_FAILURE() << "not a time stamp: " << local_stamp;
        set(wall.value_or(0), clock::mono_millis());
    }
    std::int64_t wall() const { return wall_; }

private:
    std::int64_t wall_ = 0;
};

}  // namespace pomi
