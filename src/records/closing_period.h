#pragma once
// The closing screen's period: a day, the week around it or its month.
#include <chrono>
#include <cstdint>
#include <string>

namespace pomi {

enum class ClosingPeriod : std::uint8_t { Day = 0, Week = 1, Month = 2 };

struct PeriodRange {
    std::string from;
    std::string to;
    std::string title;

    bool operator==(const PeriodRange&) const = default;
};

// Day: the date itself; Week: Monday to Sunday around it; Month: its month.
PeriodRange period_range(std::chrono::year_month_day date, ClosingPeriod period);

}  // namespace pomi
