#include "records/register_search.h"

#include <string_view>

#include "app/app.h"
#include "app/record_detail.h"
#include "app/registry.h"
#include "core/src/clock.h"
#include "records/closing_actions.h"
#include "records/csv_exports.h"
#include "records/records_state.h"
#include "records/search_actions.h"
#include "records/search_screen.h"

namespace pomi {
namespace {

// "search": today into both period fields, the search screen, and the search.
void search_today(App& app, FrameContext&, std::string_view) {
    SearchForm& form = records_state(app).search.form;
    form.typed_from = today_text();
    form.typed_to = today_text();
    app.ui.screen = Screen::Search;
    search_now(app);
}

// "record": the history of the first search result.
void open_first_result(App& app, FrameContext&, std::string_view) {
    const std::vector<Park>& results = records_state(app).search.found.parks;
    if (!results.empty()) app.ui.dialog = load_record_detail(app, results.front().id);
}

}  // namespace

void register_search(Registry& registry) {
    registry.screen(Screen::Search, search_screen, search_edits);
    registry.action<Action::Search>(apply_search);
    // One handler for every CSV tag: the search file here, the day and period files of the closing.
    registry.action<Action::ExportCsv>([](App& app, const Action::ExportCsv& a) {
        if (csv_export_of(a.tag) == CsvExport::Search)
            export_search_results(app);
        else
            export_closing_csv(app, a.tag);
    });
    registry.action<Action::ReprintReceipt>(
        [](App& app, const Action::ReprintReceipt& a) { reprint_receipt(app, a.park_id); });
    registry.script_command("search", search_today);
    registry.script_command("record", open_first_result);
}

}  // namespace pomi
