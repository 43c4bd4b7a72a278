#pragma once
// The closing screen's data for one period, read from the store in one go and
// kept until its key (first day, last day, data generation) changes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/audit.h"
#include "store/park.h"
#include "store/reports.h"

namespace pomi {

class Store;

struct PeriodReport {
    std::vector<StoreSummary> stores;          // per-store totals of the period
    std::vector<DayTotals> days;               // one per day; empty for a single day
    std::vector<DiscountUsage> discount_usage;
    std::vector<Park> full_discounts;          // fully discounted exits of the period
    std::vector<HourCount> hours;
    std::vector<CorrectionRow> corrections;
    std::vector<Park> corrected;               // exits of the first day corrected after a hand-over
    std::optional<ClosingInfo> closing;        // the latest closing of the first day
};

// "{from}|{to}|{generation}"
std::string period_report_key(std::string_view from, std::string_view to,
                              std::uint64_t generation);

// Reads every part of the report of [from, to].
PeriodReport load_period_report(Store& store, const std::string& from, const std::string& to);

}  // namespace pomi
