/*
 * Registers the records feature: the search part, the closing screen, the ShowClosing action,
 * start-up steps, the report-loading update step, the "closeday" script command and the closing
 * part.
 */
#include "records/register_records.h"

#include <string_view>

#include "app/app.h"
#include "app/dialog_context.h"
#include "app/registry.h"
#include "app/time_input.h"
#include "core/src/clock.h"
#include "platform/new_file.h"
#include "records/closing_report_step.h"
#include "records/closing_screen.h"
#include "records/records_state.h"
#include "records/register_closing.h"
#include "records/register_search.h"
#include "records/report_files.h"

namespace pomi {
namespace {

// "closeday": the confirmation of today's closing.
void ask_close_today(App& app, FrameContext&, std::string_view) { app.ui.dialog = CloseDayDialog{today_text()}; }

}  // namespace

void register_records(Registry& registry) {
    register_search(registry);
    registry.screen(Screen::Closing, closing_screen);
    // Only changes the stored period and date; no report is read here.
    registry.action<Action::ShowClosing>([](App& app, const Action::ShowClosing& a) {
        RecordsState& records = records_state(app);
        records.closing_period = a.period;
        records.closing_date = a.date;
    });

    // Sets the closing screen's date to the local day once at start.
    registry.start_step([](App& app) { records_state(app).closing_date = local_today(); });
    // An earlier version may have left the reports folder open to everyone.
    registry.start_step([](App& app) { platform::make_folder_private_again(reports_folder(app.store.data_dir())); });
    registry.update_step(load_closing_report);

    // The script command opens the confirmation for today; the closing still waits for CloseDay.
    registry.script_command("closeday", ask_close_today);
    register_closing(registry);
}

}  // namespace pomi
