#pragma once
// Calendar dates: the date text "YYYY-MM-DD", dates typed as bare digits on a
// booth keyboard, weekday letters, and the day, week (Monday to Sunday) and
// month periods of the closing screen with their titles.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pomi {

enum class ClosingPeriod : std::uint8_t { Day = 0, Week = 1, Month = 2 };

// A date text "YYYY-MM-DD" read strictly; nothing when it is not a real date.
std::optional<std::chrono::year_month_day> read_date(std::string_view text);
// The date as "YYYY-MM-DD".
std::string date_text(std::chrono::year_month_day date);
// Today's local date (the clock seam's wall clock).
std::chrono::year_month_day local_today();
// The date `n` days later (earlier when negative).
std::chrono::year_month_day add_days(std::chrono::year_month_day date, int n);
// The Monday of the week (Monday to Sunday) that holds the date.
std::chrono::year_month_day week_monday(std::chrono::year_month_day date);

// Korean weekday letter, Monday first: 월 화 수 목 금 토 일.
const char* weekday_letter(std::chrono::weekday day);
// "{date} ({letter})"; the text unchanged when it is not a date.
std::string date_with_weekday(std::string_view date);

// "YYYY-MM-DD" from the ASCII digits of the text (every other character is
// ignored): 4 = MMDD of `current_year`, 6 = YYMMDD of 2000 + YY, 8 = YYYYMMDD;
// the date must exist.
std::optional<std::string> parse_short_date(std::string_view typed, int current_year);
// The same with the current local year.
std::optional<std::string> parse_short_date(std::string_view typed);

struct PeriodRange {
    std::string from;
    std::string to;
    std::string title;

    bool operator==(const PeriodRange&) const = default;
};

// Day: the date itself, titled "YYYY-MM-DD (요일)"; Week: Monday to Sunday
// around it, titled "MM-DD (월) ~ MM-DD (일)"; Month: its 1st to its last day,
// titled "{year}년 {month}월".
PeriodRange period_range(std::chrono::year_month_day date, ClosingPeriod period);

// The date `n` periods away: Day n days, Week 7 × n days (same weekday), Month
// the 1st of the month n months away.
std::chrono::year_month_day shift_date(std::chrono::year_month_day date, ClosingPeriod period, int n);

}  // namespace pomi
