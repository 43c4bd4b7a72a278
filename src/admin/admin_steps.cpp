/*
 * Connects the administration feature to the App once per frame. Each step asks the session
 * functions for an AdminReply and hands it to apply_admin_reply. That function turns the reply
 * into toasts, a list reload, a master-login thread, a backup, a print job or an update check.
 * load_shown_page caches what the shown page reads under an AdminPageKey and drops it once the
 * screen is left. lock_idle_admin has to run every frame to notice the screen opening.
 */
#include "admin/admin_steps.h"

#include <utility>
#include <vector>

#include "admin/admin_login.h"
#include "admin/admin_state.h"
#include "admin/correction_log.h"
#include "app/app.h"
#include "core/src/clock.h"
#include "ui/frame_activity.h"

namespace pomi {

void apply_admin_reply(App& app, AdminReply reply) {
    if (reply.toast) {
        if (reply.toast->error)
            app.show_error(std::move(reply.toast->text));
        else
            app.show_info(std::move(reply.toast->text));
    }
    if (reply.refresh_lists) app.refresh_lists();
    if (reply.start_master_login) app.start_master_login(std::move(*reply.start_master_login));
    if (reply.request_backup) app.request_backup(true, false);
    if (reply.print) app.threads.job_sender.send(std::move(*reply.print));
    if (reply.start_update_check) app.start_update_check();
}

void take_master_login_answer(App& app) {
    std::optional<LoginResult> answer = app.take_login_answer();
    if (!answer) return;
    AdminState& state = admin_state(app);
    // The thread's answer becomes a Result: its initial flag on success, otherwise a refusal
    // carrying its error text, so apply_master_login handles both cases.
    const Result<bool> result = answer->ok ? Result<bool>(answer->initial) : Result<bool>(refuse(answer->error));
    apply_admin_reply(app, apply_master_login(state.session, state.forms, app.store, result, clock::mono_millis()));
}

void end_master_session(App& app) {
    apply_admin_reply(app, master_time_limit(admin_state(app).session, clock::mono_millis()));
}

void lock_idle_admin(App& app) {
    AdminState& state = admin_state(app);
    // opened is true in the first shown frame that follows a frame without the screen, and also in
    // the very first frame.
    const bool opened = !state.screen_was_shown;
    state.screen_was_shown = app.ui.screen == Screen::Admin;
    if (!state.screen_was_shown) return;
    // Opening the screen (the top bar's click) counts as input, after the check.
    apply_admin_reply(app, admin_screen_tick(state.session, clock::mono_millis(), frame_has_input() || opened));
}

void load_shown_page(App& app) {
    AdminState& state = admin_state(app);
    if (app.ui.screen != Screen::Admin) {
        state.loaded.reset();
        state.accounts.clear();
        state.stats.reset();
        return;
    }
    const AdminTab tab = shown_tab(state.session);
    // The log keeps its own cache, keyed by the typed period as well.
    if (state.session.admin && tab == AdminTab::CorrectionLog)
        correction_log_rows(state.forms.log, app.store, app.lists.data_generation);
    const AdminPageKey key{app.data_stamp(), app.lists.data_generation, state.session.admin, tab};
    // With no data stamp the key never counts as a match, so the page is read again every frame.
    if (key.stamp && state.loaded == key) return;
    state.loaded = key;
    state.accounts.clear();
    state.stats.reset();
    state.initial_password = app.store.initial_password();
    state.data_dir = app.store.data_dir();
    // A locked session keeps only the initial password and the data folder; the accounts and the
    // stats stay empty.
    if (!state.session.admin) return;
    if (tab == AdminTab::Accounts) state.accounts = app.store.accounts();
    if (tab == AdminTab::Purge) state.stats = app.store.stats();
}

void log_in_admin(App& app, std::string_view password) {
    AdminState& state = admin_state(app);
    LoginForm kept = state.forms.login;
    state.forms.login = LoginForm{"admin", std::string(password)};
    // A wrong password shows nothing here; the locked screen says enough.
    (void)attempt_login(state.session, state.forms, app.store, false, clock::mono_millis());
    // Only the typed id is restored afterwards; the script's password stays in the form.
    state.forms.login.id = std::move(kept.id);
    app.ui.screen = Screen::Admin;
}

}  // namespace pomi
