/*
 * Registers the parking desk with the shell's Registry: the top bar and keypad panels, the home
 * screen, the five dialogs of one car's record, the handlers for keypad, entry, exit, correction
 * and location actions, and two script commands. Each handler is a thin lambda that unpacks the
 * action's fields and calls a desk function, so the registry only ever sees (App&, action)
 * callbacks. register_desk is the single entry point and runs the groups in a fixed order: panels,
 * dialogs, actions, then script commands.
 */
#include "desk/register_desk.h"

#include <string_view>

#include "app/app.h"
#include "app/dialog_context.h"
#include "app/registry.h"
#include "desk/desk_state.h"
#include "desk/exit_actions.h"
#include "desk/exit_dialog.h"
#include "desk/exit_dialog_model.h"
#include "desk/exit_discounts.h"
#include "desk/home_screen.h"
#include "desk/keypad_panel.h"
#include "desk/new_entry_dialog.h"
#include "desk/parking_actions.h"
#include "desk/pick_car_dialog.h"
#include "desk/reason_dialog.h"
#include "desk/record_detail_dialog.h"
#include "desk/top_bar.h"
#include "ui/theme.h"

namespace pomi {
namespace {

void register_panels(Registry& r) {
    // The palette is looked up from app.ui.theme inside the lambda on every draw, so a theme
    // change shows on the next frame without registering anything again.
    r.panel(Panel::TopBar,
            [](const App& app, ActionSink& actions) { top_bar(app, actions, theme_palette(app.ui.theme)); });
    r.panel(Panel::Keypad, keypad_panel);
    r.screen(Screen::Home, home_screen);
}

void register_dialogs(Registry& r) {
    r.dialog<NewEntryDialog>(show_new_entry_dialog);
    r.dialog<PickCarDialog>(show_pick_car_dialog);
    r.dialog<RecordDetailDialog>(show_record_detail_dialog);
    r.dialog<ExitDialog>(show_exit_dialog);
    r.dialog<ReasonDialog>(show_reason_dialog);
}

void register_actions(Registry& r) {
    // ---- the keypad and the road of one car ----
    r.action<Action::Confirm>([](App& app, const Action::Confirm&) { apply_confirm(app); });
    r.action<Action::Digit>([](App& app, const Action::Digit& a) { apply_digit(app, a.digit); });
    r.action<Action::Backspace>([](App& app, const Action::Backspace&) { apply_backspace(app); });
    r.action<Action::Clear>([](App& app, const Action::Clear&) { apply_clear(app); });
    r.action<Action::OpenCar>([](App& app, const Action::OpenCar& a) { apply_open_car(app, a.park_id); });
    // OpenRecord uses the same handler as OpenCar, passing the record's park_id.
    r.action<Action::OpenRecord>([](App& app, const Action::OpenRecord& a) { apply_open_car(app, a.park_id); });
    r.action<Action::SaveEntry>(apply_save_entry);
    r.action<Action::OpenResettle>(
        [](App& app, const Action::OpenResettle& a) { apply_open_resettle(app, a.park_id); });
    r.action<Action::OpenCorrection>(
        [](App& app, const Action::OpenCorrection& a) { apply_open_correction(app, a.park_id); });
    r.action<Action::OpenEntryDialog>(
        [](App& app, const Action::OpenEntryDialog& a) { open_entry_dialog(app, a.number); });
    // The filter lives in desk state, where the summary cards read it: 0 shows every car, -1 the
    // cars left from earlier days, and any other value one store's id.
    r.action<Action::SetHomeFilter>(
        [](App& app, const Action::SetHomeFilter& a) { desk_state(app).home_filter = a.filter; });
    // Assigning a new HandoverDialog replaces whatever dialog app.ui.dialog held before.
    r.action<Action::OpenHandoverList>([](App& app, const Action::OpenHandoverList&) { app.ui.dialog = HandoverDialog{}; });

    // ---- exits, corrections and locations ----
    r.action<Action::SettleExit>([](App& app, const Action::SettleExit& a) { settle_exit(app, a.print_receipt); });
    r.action<Action::AskStoreChange>([](App& app, const Action::AskStoreChange&) { ask_store_change(app); });
    r.action<Action::SetLocation>(
        [](App& app, const Action::SetLocation& a) { set_location(app, a.short_name, a.park_id); });
    r.action<Action::OpenReason>(open_reason);
    r.action<Action::ConfirmReason>(confirm_reason);
}

// "handover": the correction of the car that waits longest for the security office.
void open_first_handover(App& app, FrameContext&, std::string_view) {
    // Queues an OpenCorrection action instead of opening the dialog directly, so the correction
    // goes through its registered handler. An empty list does nothing.
    if (!app.lists.handover.empty()) app.actions.push_back(Action::OpenCorrection{app.lists.handover.front().id});
}

// "exitrows": opens every row of the open exit dialog as the clicks would: the
// full discount with its reasons, a manual exit time with its reasons,
// "더 보기" and "위치 바꾸기".
void open_exit_rows(App& app, FrameContext&, std::string_view) {
    // get_if returns null when a dialog of another kind is open, so the command does nothing
    // unless the exit dialog is showing.
    ExitDialog* dialog = app.ui.dialog ? std::get_if<ExitDialog>(&*app.ui.dialog) : nullptr;
    if (!dialog) return;
    // The toggle runs only when the discount is off, so running the command twice never switches
    // the discount back off.
    if (!dialog->full_applied) toggle_full_discount(*dialog);
    press_quick_time(*dialog, 10);
    dialog->more_open = true;
    dialog->location_open = true;
}

}  // namespace

void register_desk(Registry& registry) {
    register_panels(registry);
    register_dialogs(registry);
    register_actions(registry);
    // These names are what a script writes to run the two commands defined above.
    registry.script_command("handover", open_first_handover);
    registry.script_command("exitrows", open_exit_rows);
}

}  // namespace pomi
