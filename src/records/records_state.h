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
#include "records/search_state.h"
#include "store/park.h"
#include "store/reports.h"

namespace pomi {

struct PeriodReport;

// The closing screen's report, keyed "{from}|{to}|{data}" (period_report_key).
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
inline const RecordsState& records_state(const App& app) { return app.feature<RecordsState>(); }
// The search screen's edit buffers: the filters as typed and chosen.
inline SearchForm& search_edits(App& app) { return records_state(app).search.form; }

}  // namespace pomi
