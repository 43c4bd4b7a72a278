/*
 * Turns a date and a closing period into the period's first and last dates as text, plus a title
 * for the header. A week runs Monday to Sunday around the date and is titled "MM-DD (월) ~ MM-DD
 * (일)". A month covers its calendar month and is titled by year and month. Day falls through to
 * the date alone.
 */
#include "records/closing_period.h"

#include <cstdio>

#include "app/time_input.h"

namespace pomi {
namespace {

using namespace std::chrono;

std::string month_day_text(year_month_day date) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02u-%02u", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()));
    return buf;
}

}  // namespace

PeriodRange period_range(year_month_day date, ClosingPeriod period) {
    switch (period) {
        case ClosingPeriod::Week: {
            const sys_days day_of = sys_days{date};
            // iso_encoding is 1 for Monday up to 7 for Sunday. A Sunday therefore steps back 6
            // days and a Monday stays put.
            const sys_days monday = day_of - days{weekday{day_of}.iso_encoding() - 1};
            const year_month_day first{monday};
            const year_month_day last{monday + days{6}};
            return {date_text(first), date_text(last),
                    month_day_text(first) + " (월) ~ " + month_day_text(last) + " (일)"};
        }
        case ClosingPeriod::Month: {
            const year_month_day first{date.year() / date.month() / day{1}};
            const year_month_day last{date.year() / date.month() / std::chrono::last};
            return {date_text(first), date_text(last),
                    std::to_string(static_cast<int>(date.year())) + "년 " +
                        std::to_string(static_cast<unsigned>(date.month())) + "월"};
        }
        // Day leaves the switch, and so does any value outside the three cases; it gets the
        // single-date range below.
        case ClosingPeriod::Day:
            break;
    }
    const std::string text = date_text(date);
    return {text, text, date_with_weekday(text)};
}

}  // namespace pomi
