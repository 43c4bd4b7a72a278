/*
 * Checks that period_range turns a date and a closing period (day, week or month) into a first
 * date, a last date and a label. Each case pairs one input with its expected range, and a failure
 * prints the date that broke. Weeks run Monday to Sunday, so 2026-12-31 lands in 12-28 to
 * 2027-01-03 and 2024-03-01 in a week that starts in February. Months end on the 29th in 2024 and
 * on the 28th in 2023.
 */
#include "core/src/calendar.h"

#include <gtest/gtest.h>

#include "app/time_input.h"

namespace pomi {
namespace {

using namespace std::chrono;

TEST(PeriodRange, DaysWeeksAndMonthsAcrossMonthAndYearEnds) {
    const struct {
        year_month_day date;
        ClosingPeriod period;
        PeriodRange range;
    } cases[] = {
        {2026y / 12 / 11, ClosingPeriod::Day, {"2026-12-11", "2026-12-11", "2026-12-11 (금)"}},
        {2026y / 12 / 9, ClosingPeriod::Week, {"2026-12-07", "2026-12-13", "12-07 (월) ~ 12-13 (일)"}},
        {2026y / 12 / 7, ClosingPeriod::Week, {"2026-12-07", "2026-12-13", "12-07 (월) ~ 12-13 (일)"}},
        {2026y / 12 / 13, ClosingPeriod::Week, {"2026-12-07", "2026-12-13", "12-07 (월) ~ 12-13 (일)"}},
        {2026y / 12 / 31, ClosingPeriod::Week, {"2026-12-28", "2027-01-03", "12-28 (월) ~ 01-03 (일)"}},
        {2024y / 3 / 1, ClosingPeriod::Week, {"2024-02-26", "2024-03-03", "02-26 (월) ~ 03-03 (일)"}},
        {2024y / 2 / 10, ClosingPeriod::Month, {"2024-02-01", "2024-02-29", "2024년 2월"}},
        {2023y / 2 / 28, ClosingPeriod::Month, {"2023-02-01", "2023-02-28", "2023년 2월"}},
        {2026y / 12 / 1, ClosingPeriod::Month, {"2026-12-01", "2026-12-31", "2026년 12월"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(period_range(c.date, c.period), c.range) << date_text(c.date);
}

}  // namespace
}  // namespace pomi
