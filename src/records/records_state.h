#pragma once
// The records feature's own state: the search screen's filters and results,
// and the closing screen's period with its loaded report.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "core/src/calendar.h"
#include "store/park.h"
#include "store/reports.h"

namespace pomi {

struct PeriodReport;

// The search screen's state.
struct SearchState {
    SearchFilter filter;
    std::string typed_from;
    std::string typed_to;
    std::size_t store_index = 0;   // 0 = all stores, k = k-th of Lists::all_stores
    std::size_t status_index = 0;  // 0..4
    std::vector<Park> results;
    bool results_cut = false;  // more records matched than the list holds
    bool searched = false;
};

// The closing screen's report, keyed "{from}|{to}|{generation}".
struct ReportCache {
    std::string key;
    std::shared_ptr<const PeriodReport> report;
};

struct RecordsState {
    SearchState search;
    std::chrono::year_month_day closing_date{};  // today at start
    ClosingPeriod closing_period = ClosingPeriod::Day;
    std::optional<ReportCache> report_cache;
};

inline RecordsState& records_state(App& app) { return app.feature<RecordsState>(); }

}  // namespace pomi
