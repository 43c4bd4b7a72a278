#pragma once
// The stored local time stamps "YYYY-MM-DD HH:MM:SS", read in this one place:
// the store's minutes, the shell's wall times and the features' texts all
// take a stamp to mean the same civil time. Dates alone are read by
// read_date (core/src/calendar.h), which this reader uses for its date part.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pomi {

// A civil (time-zone free) date and time of day.
struct CivilTime {
    std::chrono::year_month_day date;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Accepts exactly "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD HH:MM", zero-padded,
// with a real calendar date (no 02-31) and a time of day within 00:00:00 to
// 23:59:59. Nothing for every other text.
std::optional<CivilTime> read_time_stamp(std::string_view stamp);

// Seconds of a civil stamp (read_time_stamp) counted from 1970-01-01 00:00:00.
std::optional<std::int64_t> parse_time_stamp(std::string_view stamp);

// Whole minutes from `from` to `to`, the rest of the last minute dropped;
// white space around either text is ignored. 0 when a text does not parse
// or the span is not positive.
std::int64_t minutes_between(std::string_view from, std::string_view to);

}  // namespace pomi
