/*
 * Keeps the cached closing report in step with the screen. The cache is dropped when another
 * screen is shown and reloaded when its key changes. The key joins the period's dates with the
 * store's data stamp and the lists' data generation. When only the measured fonts changed, the
 * view is rebuilt from the kept report without reading the store again.
 */
#include "records/closing_report_step.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/app.h"
#include "core/src/calendar.h"
#include "records/closing_view.h"
#include "records/period_report.h"
#include "records/records_state.h"

namespace pomi {

void load_closing_report(App& app) {
    RecordsState& records = records_state(app);
    // A month's report and its texts are given back when the screen is left.
    if (app.ui.screen != Screen::Closing) {
        records.report_cache.reset();
        return;
    }
    const PeriodRange range = period_range(records.closing_date, records.closing_period);
    const std::string key =
        period_report_key(range.from, range.to, report_data_key(app.data_stamp(), app.lists.data_generation));
    const std::uint64_t fonts = measured_fonts_changes();
    std::optional<ReportCache>& cache = records.report_cache;
    // A new key means other dates or written data, so the report and its view are both built anew.
    if (!cache || cache->key != key) {
        auto report = std::make_shared<const PeriodReport>(load_period_report(app.store, range.from, range.to));
        cache = ReportCache{key, report, std::make_shared<const ClosingView>(closing_view(*report)), fonts};
    } else if (cache->report && (!cache->view || cache->fonts_changes != fonts)) {
        cache->view = std::make_shared<const ClosingView>(closing_view(*cache->report));
        cache->fonts_changes = fonts;
    }
}

}  // namespace pomi
