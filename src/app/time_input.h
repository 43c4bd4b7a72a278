#pragma once
// Typed times and dates: bare digits from a booth keyboard turned into the
// program's time-stamp and date texts, weekday letters and closing periods.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/ui_enums.h"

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

struct PeriodRange {
    std::string from;
    std::string to;
    std::string title;

    bool operator==(const PeriodRange&) const = default;
};

// Day: the date itself; Week: Monday to Sunday around it; Month: its month.
PeriodRange period_range(std::chrono::year_month_day date, ClosingPeriod period);

// The digits '0'-'9' of the text typed this frame, in typing order.
std::string typed_digits(std::string_view typed_text);

// One row of the location editor: (name, short name).
using LocationRow = std::pair<std::string, std::string>;

// The first row at or after `from` whose name and short name are both
// non-empty after trimming, with its index and both texts trimmed.
std::optional<std::pair<std::size_t, LocationRow>> next_filled_location(
    const std::vector<LocationRow>& rows, std::size_t from);

// Every filled row, trimmed, in order: the list the locations page saves.
std::vector<LocationRow> filled_locations(const std::vector<LocationRow>& rows);

}  // namespace pomi
