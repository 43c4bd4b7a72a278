/*
 * Registers the day-closing dialogs, actions and update step with the registry. AskCloseDay only
 * opens the confirmation for its date, while CloseDay and the three print actions call into the
 * closing actions. load_close_day_status runs as an update step, before drawing.
 */
#include "records/register_closing.h"

#include "app/app.h"
#include "app/registry.h"
#include "records/closing_actions.h"
#include "records/closing_confirm_dialog.h"
#include "records/closing_handover_dialog.h"

namespace pomi {

void register_closing(Registry& registry) {
    registry.dialog<CloseDayDialog>(show_closing_confirm_dialog);
    registry.dialog<HandoverDialog>(show_handover_dialog);

    // Asking only sets the dialog; nothing is closed until a CloseDay action arrives.
    registry.action<Action::AskCloseDay>(
        [](App& app, const Action::AskCloseDay& a) { app.ui.dialog = CloseDayDialog{a.date}; });
    registry.action<Action::CloseDay>([](App& app, const Action::CloseDay& a) { close_day(app, a.date); });
    registry.action<Action::PrintDaySummary>(
        [](App& app, const Action::PrintDaySummary& a) { print_day_summary(app, a.date); });
    registry.action<Action::PrintParkList>(
        [](App& app, const Action::PrintParkList& a) { print_park_list(app, a.date); });
    registry.action<Action::PrintPeriodSummary>(
        [](App& app, const Action::PrintPeriodSummary&) { print_period_summary(app); });

    registry.update_step(load_close_day_status);
}

}  // namespace pomi
