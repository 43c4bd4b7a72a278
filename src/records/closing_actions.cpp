/*
 * Carries out the closing screen's actions against App: closing a day through the store, printing
 * the day summary, the exit list and the period summary, and writing closing CSV files. It also
 * caches whether a confirmed date was closed before. Each print builds a layout from store queries
 * and the current lists and hands it to App::queue_print, with a success and a failure text built
 * from the printout's name. The period actions read the date and the week-or-month choice kept in
 * RecordsState.
 */
#include "records/closing_actions.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "app/app.h"
#include "core/src/text.h"
#include "core/src/calendar.h"
#include "printout/car_layouts.h"
#include "printout/closing_layouts.h"
#include "records/closing_state.h"
#include "records/closing_texts.h"
#include "records/csv_exports.h"
#include "records/records_state.h"
#include "records/report_files.h"

namespace pomi {
namespace {

void queue_named_print(App& app, const Printout& printout, const std::string& name) {
    // with_particle attaches the object particle to the name for the success message; the failure
    // text ends in ": " so the error can follow it.
    app.queue_print(printout, with_particle(name, Particle::Object) + " 뽑았어요", name + " 인쇄 실패: ");
}

PeriodRange closing_range(App& app) {
    const RecordsState& records = records_state(app);
    return period_range(records.closing_date, records.closing_period);
}

}  // namespace

void close_day(App& app, const std::string& date) {
    const Result<DayClosed> closed = app.store.close_day(date, true);
    if (!closed) {
        app.show_error(closed.error().text());
        return;
    }
    app.request_backup(true, true);
    // The lists are read again before the summary is queued, so the summary printed on the next
    // frame sees the state this closing left.
    app.refresh_lists();
    app.show_info(day_closed_text(date, *closed));
    // Carried out with the next frame's actions, from the lists read just now.
    app.actions.push_back(Action::PrintDaySummary{date});
}

void print_day_summary(App& app, const std::string& date) {
    const std::vector<StoreSummary> stores = app.store.store_summary(date, date);
    // The handed-over and parked cars come from App's lists, filtered to the date by cars_of_day;
    // the store totals, corrected exits and last closing come straight from the store.
    const std::vector<Park> handed = cars_of_day(app.lists.handover, date);
    const std::vector<Park> corrected = app.store.corrected_exits(date);
    const std::vector<Park> parked = cars_of_day(app.lists.parked, date);
    const std::optional<ClosingInfo> closing = app.store.last_closing(date);
    // A day with no closing prints with the flag false and version 0.
    queue_named_print(app,
                      layout_closing_summary(date, stores, handed, corrected, parked, closing.has_value(),
                                             closing ? closing->version : 0, app.shop_texts()),
                      "일 마감 요약");
}

void print_park_list(App& app, const std::string& date) {
    // The filter covers the one day with by_out set and status Out.
    SearchFilter left{.from = date, .to = date, .by_out = true, .status = ParkStatus::Out};
    std::vector<Park> cars = app.store.search(left).parks;
    // Cars without an exit time first; equal times keep the search's order.
    std::stable_sort(cars.begin(), cars.end(), [](const Park& a, const Park& b) { return a.out_at < b.out_at; });
    queue_named_print(app, layout_park_list(date, cars, app.shop_texts()), "주차 내역");
}

void print_period_summary(App& app) {
    const PeriodRange range = closing_range(app);
    // Any period other than Week gets the month heading.
    const char* heading = records_state(app).closing_period == ClosingPeriod::Week ? "주 마감" : "월 마감";
    queue_named_print(app,
                      layout_period_summary(heading, range.title, app.store.store_summary(range.from, range.to),
                                            app.store.daily_totals(range.from, range.to), app.shop_texts()),
                      "기간 요약");
}

bool export_closing_csv(App& app, std::string_view tag) {
    const CsvExport kind = csv_export_of(tag);
    // Returns before any file is written, leaving the tag to the search screen.
    if (kind == CsvExport::Search) return false;
    const std::filesystem::path folder = reports_folder(app.store.data_dir());
    const RecordsState& records = records_state(app);
    const Result<std::filesystem::path> written =
        kind == CsvExport::Day
            ? export_day_csv(app.store, folder, closing_range(app).from)
            : export_period_csv(app.store, folder, records.closing_period, records.closing_date);
    if (written) {
        app.show_info(report_saved_text(*written));
    } else {
        app.show_error(written.error().text());
    }
    // Returns true even after a failed write, because that failure has already been shown.
    return true;
}

void load_close_day_status(App& app) {
    // Does nothing unless the open dialog is the closing confirmation.
    const auto* asked = app.ui.dialog ? std::get_if<CloseDayDialog>(&*app.ui.dialog) : nullptr;
    if (asked == nullptr) return;
    ClosingState& state = closing_state(app);
    // The key pairs the date with the lists' data generation, for example date + "|7". The store
    // is queried again only when either part changes, not on every frame.
    const std::string key = asked->date + "|" + std::to_string(app.lists.data_generation);
    if (state.confirm_key == key) return;
    state.confirm_key = key;
    state.confirm_closed_before = app.store.last_closing(asked->date).has_value();
}

}  // namespace pomi
