/*
 * Reads typed times as ASCII digits, turning exactly four of them into a timestamp on a given
 * date.
 */
#include "app/time_input.h"

#include "core/src/clock.h"
#include "core/src/text.h"

namespace pomi {

std::optional<std::string> parse_hhmm(std::string_view date, std::string_view typed) {
    const std::string digits = ascii_digits(typed);
    if (digits.size() != 4) return std::nullopt;
    const int hour = digits_value(digits, 0, 2);
    const int minute = digits_value(digits, 2, 2);
    // Hours above 23 or minutes above 59 are refused; "1230" on date d gives "d 12:30:00".
    if (hour > 23 || minute > 59) return std::nullopt;
    std::string stamp(date);
    stamp.append(" ").append(digits, 0, 2).append(":").append(digits, 2, 2).append(":00");
    return stamp;
}

std::string typed_digits(std::string_view typed_text) { return ascii_digits(typed_text); }

}  // namespace pomi
