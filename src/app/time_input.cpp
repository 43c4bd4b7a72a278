#include "app/time_input.h"

#include <cstdio>

#include "core/src/clock.h"
#include "core/src/text.h"

namespace pomi {

namespace {

using namespace std::chrono;

int digits_value(std::string_view digits, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) value = value * 10 + (digits[i] - '0');
    return value;
}

std::optional<year_month_day> make_date(int y, int m, int d) {
    if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    const year_month_day date{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    if (!date.ok()) return std::nullopt;
    return date;
}

}  // namespace

std::optional<std::string> parse_hhmm(std::string_view date, std::string_view typed) {
    const std::string digits = ascii_digits(typed);
    if (digits.size() != 4) return std::nullopt;
    const int hour = digits_value(digits, 0, 2);
    const int minute = digits_value(digits, 2, 2);
    if (hour > 23 || minute > 59) return std::nullopt;
    char buf[16];
    std::snprintf(buf, sizeof buf, " %02d:%02d:00", hour, minute);
    return std::string(date) + buf;
}

std::optional<std::string> parse_short_date(std::string_view typed) {
    const std::string digits = ascii_digits(typed);
    std::optional<year_month_day> date;
    switch (digits.size()) {
        case 4:
            date = make_date(clock::local_now().tm_year + 1900, digits_value(digits, 0, 2),
                             digits_value(digits, 2, 2));
            break;
        case 6:
            date = make_date(2000 + digits_value(digits, 0, 2), digits_value(digits, 2, 2),
                             digits_value(digits, 4, 2));
            break;
        case 8:
            date = make_date(digits_value(digits, 0, 4), digits_value(digits, 4, 2),
                             digits_value(digits, 6, 2));
            break;
        default:
            break;
    }
    if (!date) return std::nullopt;
    return date_text(*date);
}

std::optional<year_month_day> read_date(std::string_view text) {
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

const char* weekday_letter(weekday wd) {
    static const char* const kLetters[] = {"월", "화", "수", "목", "금", "토", "일"};
    return kLetters[wd.iso_encoding() - 1];
}

std::string date_with_weekday(std::string_view date) {
    const std::optional<year_month_day> read = read_date(date);
    if (!read) return std::string(date);
    return std::string(date) + " (" + weekday_letter(weekday{sys_days{*read}}) + ")";
}

std::string typed_digits(std::string_view typed_text) { return ascii_digits(typed_text); }

}  // namespace pomi
