#include "core/src/calendar.h"

#include <gtest/gtest.h>

#include "core/src/clock.h"

namespace pomi {
namespace {

using namespace std::chrono;

TEST(ParseShortDate, ReadsFourSixAndEightDigitsAndRefusesTheRest) {
    const struct {
        const char* typed;
        std::optional<std::string> date;
    } cases[] = {
        {"1122", "2026-11-22"},     {"11-22", "2026-11-22"},      {"261122", "2026-11-22"},
        {"20261122", "2026-11-22"}, {"2026-11-22", "2026-11-22"}, {" 1122 ", "2026-11-22"},
        {"0229", std::nullopt},     {"20240229", "2024-02-29"},   {"240229", "2024-02-29"},
        {"0230", std::nullopt},     {"1301", std::nullopt},       {"0000", std::nullopt},
        {"0431", std::nullopt},     {"122", std::nullopt},        {"12345", std::nullopt},
        {"", std::nullopt},         {"１１２２", std::nullopt},  // full-width digits are not read
    };
    for (const auto& c : cases) EXPECT_EQ(parse_short_date(c.typed, 2026), c.date) << c.typed;

    // Without a year given, four digits take the year of the local clock.
    clock::set_fixed(*clock::wall_from_local("2027-01-01 00:00:30"));
    EXPECT_EQ(parse_short_date("0105"), "2027-01-05");
    clock::use_system();
}

TEST(PeriodRange, DaysWeeksAndMonthsWithTheirTitles) {
    const struct {
        year_month_day date;
        ClosingPeriod period;
        PeriodRange range;
    } cases[] = {
        {2026y / 3 / 14, ClosingPeriod::Day, {"2026-03-14", "2026-03-14", "2026-03-14 (토)"}},
        {2026y / 3 / 9, ClosingPeriod::Week, {"2026-03-09", "2026-03-15", "03-09 (월) ~ 03-15 (일)"}},
        {2026y / 3 / 15, ClosingPeriod::Week, {"2026-03-09", "2026-03-15", "03-09 (월) ~ 03-15 (일)"}},
        {2026y / 1 / 1, ClosingPeriod::Week, {"2025-12-29", "2026-01-04", "12-29 (월) ~ 01-04 (일)"}},
        {2024y / 2 / 10, ClosingPeriod::Month, {"2024-02-01", "2024-02-29", "2024년 2월"}},
        {2026y / 12 / 31, ClosingPeriod::Month, {"2026-12-01", "2026-12-31", "2026년 12월"}},
    };
    for (const auto& c : cases) EXPECT_EQ(period_range(c.date, c.period), c.range) << date_text(c.date);
}

TEST(ShiftDate, StepsAcrossMonthAndYearEnds) {
    const struct {
        year_month_day date;
        ClosingPeriod period;
        int n;
        year_month_day want;
    } cases[] = {
        {2026y / 3 / 1, ClosingPeriod::Day, -1, 2026y / 2 / 28},
        {2026y / 12 / 31, ClosingPeriod::Day, 1, 2027y / 1 / 1},
        {2026y / 3 / 9, ClosingPeriod::Week, -1, 2026y / 3 / 2},   // Monday stays Monday
        {2025y / 12 / 31, ClosingPeriod::Week, 1, 2026y / 1 / 7},  // Wednesday stays Wednesday
        {2026y / 3 / 31, ClosingPeriod::Month, -1, 2026y / 2 / 1},  // no day-of-month overflow
        {2026y / 12 / 15, ClosingPeriod::Month, 1, 2027y / 1 / 1},
        {2026y / 1 / 20, ClosingPeriod::Month, -1, 2025y / 12 / 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shift_date(c.date, c.period, c.n), c.want) << date_text(c.date) << " " << c.n;
}

}  // namespace
}  // namespace pomi
