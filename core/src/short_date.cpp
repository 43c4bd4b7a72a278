/*
 * Turns digits typed at the booth into a "YYYY-MM-DD" text: the digit count picks the layout,
 * digits_value cuts the fields and date_if_real rejects any date that does not exist.
 */
#include "core/src/short_date.h"

#include <chrono>
#include <cstdio>

#include "core/src/clock.h"
#include "core/src/text.h"

namespace pomi {
namespace {

int digits_value(std::string_view digits, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) value = value * 10 + (digits[i] - '0');
    return value;
}

std::optional<std::string> date_if_real(int y, int m, int d) {
    using namespace std::chrono;
    // The range check comes first, so a negative month or day is never cast to unsigned. ok() then
    // rejects days past the month's end, such as 0229 in a non-leap year.
    if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    if (!year_month_day{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}}.ok())
        return std::nullopt;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

}  // namespace

std::optional<std::string> parse_short_date(std::string_view typed) {
    const std::string digits = ascii_digits(typed);
    switch (digits.size()) {
        case 4:
            return date_if_real(clock::local_now().tm_year + 1900, digits_value(digits, 0, 2),
                                digits_value(digits, 2, 2));
        // Example: "25-03-01" gives digits "250301", read as 2025-03-01.
        case 6:
            return date_if_real(2000 + digits_value(digits, 0, 2), digits_value(digits, 2, 2),
                                digits_value(digits, 4, 2));
        case 8:
            return date_if_real(digits_value(digits, 0, 4), digits_value(digits, 4, 2), digits_value(digits, 6, 2));
        default:
            return std::nullopt;
    }
}

}  // namespace pomi
