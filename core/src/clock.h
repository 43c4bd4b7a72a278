#pragma once
// The one clock seam of the program: the wall clock (local PC time) and a
// monotonic clock for timers. Tests fix and advance both.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace pomi::clock {

// Wall clock, seconds since the epoch.
std::int64_t wall_seconds();
// Monotonic clock in milliseconds from an arbitrary start.
std::int64_t mono_millis();
// Whole seconds elapsed on the monotonic clock since `since_millis`.
std::int64_t seconds_since(std::int64_t since_millis);

// Local broken-down time of a wall time (seconds since the epoch), and of the wall clock.
std::tm local_time(std::int64_t wall_seconds);
std::tm local_now();

// Tests: fix both clocks; `advance` moves both; `use_system` returns to the real clocks.
void set_fixed(std::int64_t wall_seconds, std::int64_t mono_millis = 1'000'000);
void advance(std::int64_t millis);
void use_system();

// Seconds since the epoch of a local time stamp "YYYY-MM-DD HH:MM:SS", read
// as read_time_stamp reads it (core/src/time_stamp.h); nothing when malformed.
std::optional<std::int64_t> wall_from_local(std::string_view stamp);

}  // namespace pomi::clock

namespace pomi {

// Local time as "YYYY-MM-DD HH:MM:SS".
std::string now_text();
// Local date as "YYYY-MM-DD".
std::string today_text();
// Formats a wall time (seconds since the epoch) in local time with a strftime pattern.
std::string format_local(std::int64_t wall_seconds, const char* pattern);

}  // namespace pomi
