/*
 * Draws the closing screen: a header row of period chips, previous and next arrows, the period
 * title and a today button, then a scrolling child holding the report panel. The header never
 * changes state itself; each control pushes Action::ShowClosing with a period and a date. The
 * report is taken from the records cache, which the per-frame step fills. Drawing never loads it,
 * and the panel stays empty until a cached report of the shown dates exists.
 */
#include "records/closing_screen.h"

#include <imgui.h>

#include <memory>
#include <string>

#include "app/app.h"
#include "core/src/calendar.h"
#include "records/closing_report_panel.h"
#include "records/period_report.h"
#include "records/records_state.h"
#include "ui/widgets.h"

namespace pomi {
namespace {

constexpr float kRowHeight = 40.0f;

struct PeriodChip {
    const char* label;
    ClosingPeriod period;
};
constexpr PeriodChip kPeriodChips[] = {
    {"일 마감", ClosingPeriod::Day}, {"주 마감", ClosingPeriod::Week}, {"월 마감", ClosingPeriod::Month}};

// The loaded report when it is the one of `range`; the per-frame step has
// kept it current with the data before drawing.
const PeriodReport* current_report(const App& app, const PeriodRange& range) {
    const std::optional<ReportCache>& cache = records_state(app).report_cache;
    if (!cache || !cache->report) return nullptr;
    // This is a prefix match against the key built with an empty data part. A report cached for
    // these dates is accepted whatever data stamp it was read under, and one for other dates is
    // refused.
    if (!cache->key.starts_with(period_report_key(range.from, range.to, ""))) return nullptr;
    return cache->report.get();
}

}  // namespace

void closing_header(const App& app, ActionSink& actions) {
    const RecordsState& records = records_state(app);
    const int theme = app.ui.theme;
    for (const PeriodChip& chip : kPeriodChips) {
        // A chip keeps the current date and switches only the period. The chip of the current
        // period shows as on.
        if (themed_toggle(theme, chip.label, records.closing_period == chip.period))
            actions.push(Action::ShowClosing{chip.period, records.closing_date});
        ImGui::SameLine();
    }
    // Adds 14 points beyond the usual spacing to set the arrows apart from the chips.
    ImGui::SameLine(0.0f, ImGui::GetStyle().ItemSpacing.x + 14.0f);
    if (themed_button(theme, "◀", false, 44.0f, kRowHeight))
        actions.push(Action::ShowClosing{records.closing_period,
                                         shift_date(records.closing_date, records.closing_period, -1)});
    ImGui::SameLine();
    const PeriodRange range = period_range(records.closing_date, records.closing_period);
    centred_text_box(range.title, 22.0f, true, std::nullopt, kRowHeight);
    ImGui::SameLine();
    if (themed_button(theme, "▶", false, 44.0f, kRowHeight))
        actions.push(Action::ShowClosing{records.closing_period,
                                         shift_date(records.closing_date, records.closing_period, +1)});
    ImGui::SameLine();
    if (themed_button(theme, "오늘", false, 70.0f, kRowHeight))
        actions.push(Action::ShowClosing{records.closing_period, local_today()});
}

void closing_screen(const App& app, ActionSink& actions) {
    closing_header(app, actions);
    add_space(8.0f);
    const RecordsState& records = records_state(app);
    const PeriodRange range = period_range(records.closing_date, records.closing_period);
    if (ImGui::BeginChild("##closing_report", ImVec2(0.0f, 0.0f), false)) {
        // A period chosen in this frame is read before the next one draws.
        if (const PeriodReport* report = current_report(app, range))
            closing_report_panel(app, actions, *report, range.from, records.closing_period);
    }
    // EndChild runs whether or not BeginChild returned true, as ImGui requires.
    ImGui::EndChild();
}

}  // namespace pomi
