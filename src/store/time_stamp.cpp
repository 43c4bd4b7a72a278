/*
 * Turns the stored local stamps into seconds on a time-zone-free calendar, and measures a span
 * between two of them in whole minutes by trimming both texts, parsing each with parse_time_stamp
 * and dividing the difference.
 */
#include "store/time_stamp.h"

#include <chrono>
#include <string>

#include "core/src/text.h"

namespace pomi {

std::optional<std::int64_t> parse_time_stamp(std::string_view s) {
    // Only two shapes pass: 19 characters with seconds or 16 without; the separator positions are
    // checked before any digit is read.
    if (s.size() != 19 && s.size() != 16) return std::nullopt;
    if (s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':') return std::nullopt;
    if (s.size() == 19 && s[16] != ':') return std::nullopt;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    if (!read_fixed_digits(s, 0, 4, y) || !read_fixed_digits(s, 5, 2, mo) || !read_fixed_digits(s, 8, 2, d) ||
        !read_fixed_digits(s, 11, 2, h) || !read_fixed_digits(s, 14, 2, mi))
        return std::nullopt;
    if (s.size() == 19 && !read_fixed_digits(s, 17, 2, se)) return std::nullopt;
    // Month and day are left to year_month_day::ok below, which also refuses dates such as 02-30.
    if (h > 23 || mi > 59 || se > 59) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{y}, std::chrono::month{unsigned(mo)},
                                           std::chrono::day{unsigned(d)}};
    if (!date.ok()) return std::nullopt;
    const std::int64_t days = std::chrono::sys_days{date}.time_since_epoch().count();
    // Example: "1970-01-02 01:00" gives days=1, so 86400 + 3600 = 90000 seconds.
    return days * 86400 + h * 3600 + mi * 60 + se;
}

std::int64_t minutes_between(std::string_view from, std::string_view to) {
    const std::string a = trim(from);
    const std::string b = trim(to);
    const auto start = parse_time_stamp(a);
    const auto end = parse_time_stamp(b);
    if (!start || !end) return 0;
    const std::int64_t seconds = *end - *start;
    if (seconds <= 0) return 0;
    // Example: 10:00:00 to 10:02:59 is 179 seconds, integer division gives 2 minutes.
    return seconds / 60;
}

}  // namespace pomi
