// The dispatcher: the last step of every frame carries out the queued actions.
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/exit_actions.h"
#include "app/parking_actions.h"
#include "app/theme_choice.h"

namespace pomi {

void App::apply_actions() {
    // The whole queue is taken first: what an action pushes waits for the next frame.
    std::vector<Action> batch = std::exchange(actions, {});
    for (Action& action : batch) {
        std::visit(
            overloaded{
                // ---- the keypad and the road of one car ----
                [&](const Action::Confirm&) { apply_confirm(*this); },
                [&](const Action::Digit& a) { apply_digit(*this, a.digit); },
                [&](const Action::Backspace&) { apply_backspace(*this); },
                [&](const Action::Clear&) { apply_clear(*this); },
                [&](const Action::OpenCar& a) { apply_open_car(*this, a.park_id); },
                [&](const Action::OpenRecord& a) { apply_open_car(*this, a.park_id); },
                [&](const Action::SaveEntry& a) { apply_save_entry(*this, a); },
                [&](const Action::OpenResettle& a) { apply_open_resettle(*this, a.park_id); },
                [&](const Action::OpenCorrection& a) { apply_open_correction(*this, a.park_id); },
                [&](const Action::OpenEntryDialog& a) { open_entry_dialog(a.number); },

                // ---- exits, corrections and locations ----
                [&](const Action::SettleExit& a) { settle_exit(*this, a.print_receipt); },
                [&](const Action::AskStoreChange&) { ask_store_change(*this); },
                [&](const Action::SetLocation& a) { set_location(*this, a.short_name, a.park_id); },
                [&](const Action::OpenReason& a) { open_reason(*this, a); },
                [&](const Action::ConfirmReason& a) { confirm_reason(*this, a); },
                // Not wired yet: does nothing until the reprint handler lands.
                [&](const Action::ReprintReceipt&) {},

                // ---- closing, printing, export, theme and update ----
                // Not wired yet (except the theme): these do nothing until their handlers land.
                [&](const Action::CloseDay&) {},
                [&](const Action::PrintDaySummary&) {},
                [&](const Action::PrintParkList&) {},
                [&](const Action::PrintPeriodSummary&) {},
                [&](const Action::ExportCsv&) {},
                [&](const Action::SetTheme& a) { apply_set_theme(*this, a.theme); },
                [&](const Action::ApplyUpdate&) {},
            },
            action.value);
    }
}

}  // namespace pomi
