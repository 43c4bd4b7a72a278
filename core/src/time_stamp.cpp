/*
 * Reads a civil "YYYY-MM-DD HH:MM[:SS]" stamp by checking its length and separators, handing the
 * date to read_date and each two-digit field to read_fixed_digits, then range-checking the time.
 * parse_time_stamp turns that reading into seconds since 1970-01-01, and minutes_between trims two
 * texts and floors their positive difference to whole minutes.
 */
#include "core/src/time_stamp.h"

#include <string>

#include "core/src/calendar.h"
#include "core/src/text.h"

namespace pomi {

std::optional<CivilTime> read_time_stamp(std::string_view s) {
    // Only two lengths pass: 19 with seconds and 16 without. In the 16-character form `second`
    // keeps its default 0.
    if (s.size() != 19 && s.size() != 16) return std::nullopt;
    if (s[10] != ' ' || s[13] != ':' || (s.size() == 19 && s[16] != ':')) return std::nullopt;
    const std::optional<std::chrono::year_month_day> date = read_date(s.substr(0, 10));
    if (!date) return std::nullopt;
    CivilTime t{*date};
    if (!read_fixed_digits(s, 11, 2, t.hour) || !read_fixed_digits(s, 14, 2, t.minute)) return std::nullopt;
    if (s.size() == 19 && !read_fixed_digits(s, 17, 2, t.second)) return std::nullopt;
    // Two digits allow "24:00" or "12:60", so the ranges are checked here after the digits are
    // read.
    if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
    return t;
}

std::optional<std::int64_t> parse_time_stamp(std::string_view s) {
    const std::optional<CivilTime> t = read_time_stamp(s);
    if (!t) return std::nullopt;
    // sys_days counts days from 1970-01-01 and is negative before it. For example, "1970-01-02
    // 00:01" gives 1*86400 + 60 = 86460.
    const std::int64_t days = std::chrono::sys_days{t->date}.time_since_epoch().count();
    return days * 86400 + t->hour * 3600 + t->minute * 60 + t->second;
}

std::int64_t minutes_between(std::string_view from, std::string_view to) {
    const std::string a = trim(from);
    const std::string b = trim(to);
    const auto start = parse_time_stamp(a);
    const auto end = parse_time_stamp(b);
    if (!start || !end) return 0;
    const std::int64_t seconds = *end - *start;
    // An equal or reversed pair gives 0, never a negative count. Otherwise the remainder is
    // dropped: a span of 119 seconds is 1 minute.
    if (seconds <= 0) return 0;
    return seconds / 60;
}

}  // namespace pomi
