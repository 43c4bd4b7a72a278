#pragma once
// One read of the records of a period, aggregated in memory for every report
// section that counts them: per-store totals, per-day totals, discount usage
// and hours. The closing screen needs all four for the same period, so one
// pass over the period's rows serves them together.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/reports.h"
#include "store/sqlite.h"

namespace pomi {

// The sections a scan fills; the rest stay empty.
enum PeriodPart : unsigned {
    kPartStores = 1,
    kPartDays = 2,
    kPartDiscounts = 4,
    kPartHours = 8,
};

struct PeriodFigures {
    std::vector<StoreSummary> stores;
    std::vector<DayTotals> days;
    std::vector<DiscountUsage> discount_usage;
    std::vector<HourCount> hours;
    // False when a read failed: the figures hold only what was counted before it.
    bool whole = true;
};

// Reads the non-void records with biz_in or biz_out in [from, to] once and
// builds the asked parts. A failing read gives what was counted so far and
// `whole` false.
PeriodFigures scan_period(sql::Db& db, std::string_view from, std::string_view to, unsigned parts);

}  // namespace pomi
