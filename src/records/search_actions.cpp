/*
 * Carries out the records actions against the records state, the store, the app's toasts and its
 * print queue. apply_search only writes a quick range into the form and then reuses search_now, so
 * every search path reads the form the same way. Failures end as error toasts, not as return
 * values.
 */
#include "records/search_actions.h"

#include <optional>

#include "app/app.h"
#include "core/src/calendar.h"
#include "core/src/clock.h"
#include "printout/car_layouts.h"
#include "records/csv_exports.h"
#include "records/records_state.h"
#include "records/report_files.h"

namespace pomi {

void search_now(App& app) {
    SearchState& search = records_state(app).search;
    const Status done = run_search(search, app.store, app.lists.all_stores, local_today());
    if (!done) app.show_error(done.error().text());
}

void apply_search(App& app, const Action::Search& search) {
    // The 찾기 button and Enter push an Action::Search with empty dates, which keeps the typed
    // period fields; a quick range carries both dates.
    if (!search.from.empty() || !search.to.empty()) {
        SearchForm& form = records_state(app).search.form;
        form.typed_from = search.from;
        form.typed_to = search.to;
    }
    search_now(app);
}

void export_search_results(App& app) {
    const SearchState& search = records_state(app).search;
    const Result<std::filesystem::path> written =
        export_search_csv(reports_folder(app.store.data_dir()), search.found, clock::wall_seconds());
    if (written) app.show_info(report_saved_text(*written));
    else app.show_error(written.error().text());
}

void reprint_receipt(App& app, std::int64_t park_id) {
    const std::optional<Park> car = app.store.park_by_id(park_id);
    if (!car) return;
    app.store.audit_reprint(*car);
    app.queue_print(layout_receipt(*car, app.shop_texts(), true), "영수증을 다시 뽑았어요",
                    printed_car(*car) + " 영수증 다시 인쇄 실패: ");
}

}  // namespace pomi
