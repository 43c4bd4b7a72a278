#pragma once
// Reading the stored local time stamps "YYYY-MM-DD HH:MM:SS".
#include <cstdint>
#include <optional>
#include <string_view>

namespace pomi {

// Seconds of a civil (time-zone free) stamp counted from 1970-01-01 00:00:00.
// Accepts exactly "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD HH:MM", zero-padded,
// with a real calendar date (no 02-31) and a time of day within 00:00:00 to
// 23:59:59. Nothing for every other text.
std::optional<std::int64_t> parse_time_stamp(std::string_view stamp);

// Whole minutes from `from` to `to`, the rest of the last minute dropped;
// white space around either text is ignored. 0 when a text does not parse
// or the span is not positive.
std::int64_t minutes_between(std::string_view from, std::string_view to);

}  // namespace pomi
