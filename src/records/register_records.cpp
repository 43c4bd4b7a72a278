#include "records/register_records.h"

#include <string_view>

#include "app/app.h"
#include "app/dialog_context.h"
#include "app/record_detail.h"
#include "app/registry.h"
#include "app/time_input.h"
#include "core/src/clock.h"
#include "records/closing_screen.h"
#include "records/records_state.h"
#include "records/register_closing.h"
#include "records/search_screen.h"

namespace pomi {
namespace {

// "search": the search screen with today as both ends of the period.
void search_today(App& app, FrameContext&, std::string_view) {
    SearchState& search = records_state(app).search;
    search.typed_from = today_text();
    search.typed_to = today_text();
    app.ui.screen = Screen::Search;
}

// "record": the history of the first search result.
void open_first_result(App& app, FrameContext&, std::string_view) {
    const SearchState& search = records_state(app).search;
    if (!search.results.empty()) app.ui.dialog = load_record_detail(app, search.results.front().id);
}

// "closeday": the confirmation of today's closing.
void ask_close_today(App& app, FrameContext&, std::string_view) { app.ui.dialog = CloseDayDialog{today_text()}; }

}  // namespace

void register_records(Registry& registry) {
    registry.screen(Screen::Search, search_screen);
    registry.screen(Screen::Closing, closing_screen);

    registry.start_step([](App& app) { records_state(app).closing_date = local_today(); });
    registry.refresh_step([](App& app) { records_state(app).report_cache.reset(); });
    registry.update_step(load_closing_report);

    registry.script_command("search", search_today);
    registry.script_command("record", open_first_result);
    registry.script_command("closeday", ask_close_today);
    register_closing(registry);
}

}  // namespace pomi
