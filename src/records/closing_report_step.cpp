#include "records/closing_report_step.h"

#include <memory>
#include <string>

#include "app/app.h"
#include "core/src/calendar.h"
#include "records/period_report.h"
#include "records/records_state.h"

namespace pomi {

void load_closing_report(App& app) {
    if (app.ui.screen != Screen::Closing) return;
    RecordsState& records = records_state(app);
    const PeriodRange range = period_range(records.closing_date, records.closing_period);
    const std::string key =
        period_report_key(range.from, range.to, report_data_key(app.data_stamp(), app.lists.data_generation));
    if (records.report_cache && records.report_cache->key == key) return;
    records.report_cache = ReportCache{
        key, std::make_shared<const PeriodReport>(load_period_report(app.store, range.from, range.to))};
}

}  // namespace pomi
