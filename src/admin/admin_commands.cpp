/*
 * Carries out one admin command. command_reply fetches the admin state, session, forms and store,
 * then switches on the op. It either edits a form or the session in place or returns the reply of
 * the matching handler. run_admin_command passes that reply to apply_admin_reply, so in-place
 * edits end with an empty reply.
 */
#include "admin/admin_commands.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "admin/account_admin.h"
#include "admin/admin_login.h"
#include "admin/admin_state.h"
#include "admin/admin_steps.h"
#include "admin/backup_settings.h"
#include "admin/password_change.h"
#include "admin/place_lists.h"
#include "admin/printer_settings.h"
#include "admin/record_purge.h"
#include "admin/store_editor.h"
#include "admin/update_view.h"
#include "app/app.h"
#include "app/online_services.h"
#include "core/src/clock.h"

namespace pomi {
namespace {

using Op = Action::AdminCommand::Op;

template <class Row>
void remove_row(std::vector<Row>& rows, std::int64_t index) {
    // A negative or too-large index erases nothing: with 3 rows, index 3 or -1 leaves the list as
    // it was.
    if (index >= 0 && static_cast<std::size_t>(index) < rows.size()) rows.erase(rows.begin() + index);
}

// The master password's change on the server, through the App's service.
AdminReply change_master(App& app, AdminState& state) {
    // Wraps the App-level change_master_password in a MasterPasswordChange, so the form-level
    // overload can reach the server without the App. The views are copied into strings for that
    // call.
    const MasterPasswordChange change = [&app](std::string_view current, std::string_view next) {
        return change_master_password(app, std::string(current), std::string(next));
    };
    return change_master_password(state.session, state.forms.password, app.store, change);
}

AdminReply command_reply(App& app, const Action::AdminCommand& command) {
    AdminState& state = admin_state(app);
    AdminSession& session = state.session;
    AdminForms& forms = state.forms;
    Store& store = app.store;
    switch (command.op) {
        case Op::LogIn:
            // A receiver that holds a value means a master-login thread is already running. The
            // monotonic time stamps the session's activity.
            return attempt_login(session, forms, store, app.threads.login_receiver.has_value(), clock::mono_millis());
        // The index is cast to AdminTab without a check here; choose_tab receives it as given.
        case Op::ChooseTab: choose_tab(session, static_cast<AdminTab>(command.index)); break;
        case Op::Lock: lock_session(session); break;

        case Op::EditStore:
            // When listed_store finds no store at that index, the editor keeps what it has.
            if (std::optional<StoreRow> row = app.listed_store(command.index)) edit_store(forms.store, std::move(row));
            break;
        case Op::NewStore: edit_store(forms.store, std::nullopt); break;
        case Op::AddDiscountKind: add_discount_kind(forms.store); break;
        case Op::RemoveDiscountKind:
            // Negative indexes are dropped before the size_t cast, where they would otherwise wrap
            // to huge values.
            if (command.index >= 0) remove_discount_kind(forms.store, static_cast<std::size_t>(command.index));
            break;
        case Op::SaveStore: return save_edited_store(session, forms.store, store);
        case Op::ToggleStoreShown: return toggle_store_shown(session, forms.store, store);

        // Adds an empty row to be filled in. Nothing reaches the store until SaveLocations.
        case Op::AddLocation: forms.places.locations.emplace_back(); break;
        case Op::RemoveLocation: remove_row(forms.places.locations, command.index); break;
        case Op::SaveLocations: return save_location_rows(session, forms.places, store);
        case Op::AddReason: forms.places.reasons.emplace_back(); break;
        case Op::RemoveReason: remove_row(forms.places.reasons, command.index); break;
        case Op::SaveReasons: return save_reason_rows(session, forms.places, store);

        case Op::SaveBackup: return save_backup_settings(session, forms.backup, store);
        case Op::BackupNow: return backup_on_demand(session);
        case Op::SavePrinter: return save_printer_settings(session, forms.printer, store);
        case Op::TestPrint: return test_print(session, forms.printer);

        case Op::ChangeOwnPassword: return change_own_password(session, forms.password, store);
        case Op::ChangeMasterPassword: return change_master(app, state);
        case Op::ResetPassword: return reset_admin_password(session, store, command.name);
        case Op::DeleteAccount: return delete_admin_account(session, store, command.name);
        case Op::AddAccount: return add_admin_account(session, forms.new_account, store);

        // Retention is saved from the backup form's keep_days text, the same text the backup page
        // edits.
        case Op::SaveRetention: return save_retention(session, forms.backup.keep_days, store);
        case Op::DeletePeriod: return delete_period(session, forms.purge, store);
        case Op::WipeTestData: return wipe_test_data(session, forms.purge, store);
        case Op::CheckUpdate: return check_update_now(session);
    }
    // Ops that only edit state in place break out to here and return an empty reply.
    return AdminReply{};
}

}  // namespace

void run_admin_command(App& app, const Action::AdminCommand& command) {
    apply_admin_reply(app, command_reply(app, command));
}

}  // namespace pomi
