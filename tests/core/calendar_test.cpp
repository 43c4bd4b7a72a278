/*
 * Checks parse_short_date, which reads typed dates against a given year or the local clock. Also
 * checks shift_date, which steps a date by days, weeks or months, along with the range and title
 * that period_range gives for where it lands.
 */
#include "core/src/calendar.h"

#include <gtest/gtest.h>

#include "core/src/clock.h"
#include "tests/support/fixed_clock.h"

namespace pomi {
namespace {

using namespace std::chrono;

// With year 2026, four digits are month and day of that year, six digits are a 20xx year plus
// month and day, and eight digits are a full date. Dashes and surrounding spaces are allowed.
// "0229" fails only because 2026 has no leap day, while "240229" reads as 2024-02-29; seven digits
// such as "2024229" are refused.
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
        {"2024229", std::nullopt},
        {"", std::nullopt},         {"１１２２", std::nullopt},  // full-width digits are not read
    };
    for (const auto& c : cases) EXPECT_EQ(parse_short_date(c.typed, 2026), c.date) << c.typed;

    // Without a year given, four digits take the year of the local clock.
    FixedClock fixed("2027-01-01 00:00:30");
    EXPECT_EQ(parse_short_date("0105"), "2027-01-05");
}

TEST(ShiftDate, StepsAcrossMonthAndYearEndsAndTitlesThePeriodItLandsIn) {
    const struct {
        year_month_day date;
        ClosingPeriod period;
        int n;
        year_month_day want;
        PeriodRange range;
    } cases[] = {
        {2026y / 3 / 1, ClosingPeriod::Day, -1, 2026y / 2 / 28, {"2026-02-28", "2026-02-28", "2026-02-28 (토)"}},
        {2026y / 12 / 31, ClosingPeriod::Day, 1, 2027y / 1 / 1, {"2027-01-01", "2027-01-01", "2027-01-01 (금)"}},
        // Week steps keep the weekday; the title shows month and day only, also across a year.
        {2026y / 3 / 9, ClosingPeriod::Week, -1, 2026y / 3 / 2, {"2026-03-02", "2026-03-08", "03-02 (월) ~ 03-08 (일)"}},
        {2025y / 12 / 24, ClosingPeriod::Week, 1, 2025y / 12 / 31,
         {"2025-12-29", "2026-01-04", "12-29 (월) ~ 01-04 (일)"}},
        // Month steps land on the 1st, without day-of-month overflow.
        {2026y / 3 / 31, ClosingPeriod::Month, -1, 2026y / 2 / 1, {"2026-02-01", "2026-02-28", "2026년 2월"}},
        {2026y / 12 / 15, ClosingPeriod::Month, 1, 2027y / 1 / 1, {"2027-01-01", "2027-01-31", "2027년 1월"}},
        {2024y / 1 / 20, ClosingPeriod::Month, 1, 2024y / 2 / 1, {"2024-02-01", "2024-02-29", "2024년 2월"}},
        {2026y / 1 / 20, ClosingPeriod::Month, -1, 2025y / 12 / 1, {"2025-12-01", "2025-12-31", "2025년 12월"}},
    };
    // Each case checks the date shift_date lands on, then the range and title for that date. For
    // example, 2025-12-24 plus one week is 2025-12-31, and the Monday-to-Sunday week around it
    // runs into 2026. 2026-03-31 minus one month is 2026-02-01, with no day-of-month overflow.
    for (const auto& c : cases) {
        const year_month_day moved = shift_date(c.date, c.period, c.n);
        EXPECT_EQ(moved, c.want) << date_text(c.date) << " " << c.n;
        EXPECT_EQ(period_range(moved, c.period), c.range) << date_text(c.date) << " " << c.n;
    }
}

}  // namespace
}  // namespace pomi
