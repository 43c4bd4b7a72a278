#include "records/closing_screen.h"

#include <imgui.h>

#include <memory>
#include <string>

#include "app/app.h"
#include "records/period_report.h"
#include "records/records_state.h"
#include "ui/widgets.h"

namespace pomi {

void load_closing_report(App& app) {
    if (app.ui.screen != Screen::Closing) return;
    RecordsState& records = records_state(app);
    const PeriodRange range = period_range(records.closing_date, records.closing_period);
    const std::string key = period_report_key(range.from, range.to, app.lists.data_generation);
    if (records.report_cache && records.report_cache->key == key) return;
    records.report_cache = ReportCache{
        key, std::make_shared<const PeriodReport>(load_period_report(app.store, range.from, range.to))};
}

void closing_screen(App& app) {
    // The period header takes this place.
    add_space(8.0f);
    if (ImGui::BeginChild("##closing_report", ImVec2(0.0f, 0.0f), false)) {
        // The report of records_state(app).report_cache takes this place.
    }
    ImGui::EndChild();
}

}  // namespace pomi
