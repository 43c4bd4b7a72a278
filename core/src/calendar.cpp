/*
 * Converts dates between "YYYY-MM-DD" text and std::chrono dates, reads dates typed in short digit
 * forms, and gives the day, week or month around a date for the closing period. read_date and
 * parse_short_date both check through make_date, which turns down dates that do not exist, and
 * date_text writes them back. shift_date moves a date by whole periods and period_range turns the
 * date it lands on into first day, last day and label. Today and the current year come from
 * clock::local_now, so a fixed clock there fixes them too.
 */
#include "core/src/calendar.h"

#include <cstdio>

#include "core/src/clock.h"
#include "core/src/text.h"

namespace pomi {

namespace {

using namespace std::chrono;

std::optional<year_month_day> make_date(int y, int m, int d) {
    // The range check comes before the unsigned casts, so a negative month or day cannot wrap into
    // a large value; ok() then turns down days past the month's end, such as 2025-02-29.
    if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    const year_month_day date{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    if (!date.ok()) return std::nullopt;
    return date;
}

std::string month_day_text(year_month_day date) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02u-%02u", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()));
    return buf;
}

}  // namespace

std::optional<year_month_day> read_date(std::string_view text) {
    // Only the exact ten-character form is read: "2025-1-05" fails on its length.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    return make_date(digits_value(text, 0, 4), digits_value(text, 5, 2), digits_value(text, 8, 2));
}

std::string date_text(year_month_day date) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return buf;
}

year_month_day local_today() {
    const std::tm now = clock::local_now();
    return year_month_day{year{now.tm_year + 1900}, month{static_cast<unsigned>(now.tm_mon + 1)},
                          day{static_cast<unsigned>(now.tm_mday)}};
}

year_month_day add_days(year_month_day date, int n) { return year_month_day{sys_days{date} + days{n}}; }

year_month_day week_monday(year_month_day date) {
    const sys_days day_of{date};
    // iso_encoding is 1 for Monday through 7 for Sunday, so Sunday 2025-12-28 goes back 6 days to
    // Monday 2025-12-22.
    return year_month_day{day_of - days{weekday{day_of}.iso_encoding() - 1}};
}

const char* weekday_letter(weekday wd) {
    static const char* const kLetters[] = {"월", "화", "수", "목", "금", "토", "일"};
    return kLetters[wd.iso_encoding() - 1];
}

std::string date_with_weekday(std::string_view date) {
    const std::optional<year_month_day> read = read_date(date);
    // Text that is not a valid date comes back as it was, with no weekday.
    if (!read) return std::string(date);
    return std::string(date) + " (" + weekday_letter(weekday{sys_days{*read}}) + ")";
}

std::optional<std::string> parse_short_date(std::string_view typed, int current_year) {
    const std::string digits = ascii_digits(typed);
    std::optional<year_month_day> date;
    // The number of digits picks the form: with current_year 2025, "1225" is 2025-12-25, "251225"
    // is the same date with the year taken in the 2000s, and "20251225" gives it in full; any
    // other count gives nothing.
    switch (digits.size()) {
        case 4:
            date = make_date(current_year, digits_value(digits, 0, 2), digits_value(digits, 2, 2));
            break;
        case 6:
            date = make_date(2000 + digits_value(digits, 0, 2), digits_value(digits, 2, 2),
                             digits_value(digits, 4, 2));
            break;
        case 8:
            date = make_date(digits_value(digits, 0, 4), digits_value(digits, 4, 2), digits_value(digits, 6, 2));
            break;
        default:
            break;
    }
    if (!date) return std::nullopt;
    return date_text(*date);
}

std::optional<std::string> parse_short_date(std::string_view typed) {
    return parse_short_date(typed, clock::local_now().tm_year + 1900);
}

PeriodRange period_range(year_month_day date, ClosingPeriod period) {
    switch (period) {
        case ClosingPeriod::Week: {
            const year_month_day first = week_monday(date);
            const year_month_day last = add_days(first, 6);
            return {date_text(first), date_text(last),
                    month_day_text(first) + " (월) ~ " + month_day_text(last) + " (일)"};
        }
        case ClosingPeriod::Month: {
            const year_month_day first{date.year() / date.month() / day{1}};
            // std::chrono::last gives the month's real last day, 28 to 31.
            const year_month_day last{date.year() / date.month() / std::chrono::last};
            return {date_text(first), date_text(last),
                    std::to_string(static_cast<int>(date.year())) + "년 " +
                        std::to_string(static_cast<unsigned>(date.month())) + "월"};
        }
        // Day, and any value outside the enumerators, falls through to a single-day range after
        // the switch.
        case ClosingPeriod::Day:
            break;
    }
    const std::string text = date_text(date);
    return {text, text, date_with_weekday(text)};
}

year_month_day shift_date(year_month_day date, ClosingPeriod period, int n) {
    switch (period) {
        case ClosingPeriod::Week:
            return add_days(date, 7 * n);
        case ClosingPeriod::Month: {
            // The months are added to the year and month alone, so no day can overflow: 2025-01-31
            // moved by one month gives 2025-02-01, always the first of the month.
            const year_month first = date.year() / date.month() + months{n};
            return first / day{1};
        }
        case ClosingPeriod::Day:
            break;
    }
    return add_days(date, n);
}

}  // namespace pomi
