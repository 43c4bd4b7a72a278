#pragma once
// Typed times and dates: bare digits from a booth keyboard turned into the
// program's time-stamp and date texts, and weekday letters.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace pomi {

// "{date} HH:MM:00" when the typed text holds exactly four ASCII digits forming
// a valid hour (<= 23) and minute (<= 59); other characters are ignored. The
// date is not checked.
std::optional<std::string> parse_hhmm(std::string_view date, std::string_view typed);

// "YYYY-MM-DD" from the ASCII digits of the text: 4 = MMDD of the current
// local year, 6 = YYMMDD of 2000 + YY, 8 = YYYYMMDD; the date must exist.
std::optional<std::string> parse_short_date(std::string_view typed);

// A date text "YYYY-MM-DD" read strictly; nothing when it is not a real date.
std::optional<std::chrono::year_month_day> read_date(std::string_view text);
// The date as "YYYY-MM-DD".
std::string date_text(std::chrono::year_month_day date);
// Today's local date.
std::chrono::year_month_day local_today();

// Korean weekday letter, Monday first: 월 화 수 목 금 토 일.
const char* weekday_letter(std::chrono::weekday day);

// "{date} ({letter})"; the text unchanged when it is not a date.
std::string date_with_weekday(std::string_view date);

// The digits '0'-'9' of the text typed this frame, in typing order.
std::string typed_digits(std::string_view typed_text);

}  // namespace pomi
