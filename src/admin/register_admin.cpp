#include "admin/register_admin.h"

#include <string>
#include <string_view>

#include "admin/admin_commands.h"
#include "admin/admin_screen.h"
#include "admin/admin_state.h"
#include "admin/admin_steps.h"
#include "app/app.h"
#include "app/registry.h"
#include "core/src/clock.h"

namespace pomi {
namespace {

void script_login(App& app, FrameContext&, std::string_view password) { log_in_admin(app, password); }

// "adminpage" or "adminpage:<tab>": a page of the administration screen, the
// first one without a name; also lifts the initial-password hold, so the test
// script reaches every page after a "login" with the initial password.
void choose_admin_page(App& app, FrameContext&, std::string_view name) {
    AdminSession& session = admin_state(app).session;
    session.admin_tab = admin_tab_by_name(name).value_or(AdminTab::StoresFees);
    session.must_change = false;
}

void start_forms(App& app) {
    // The correction log shows today until another period is typed.
    admin_state(app).forms.log = LogPeriod{};
}

}  // namespace

void register_admin(Registry& registry) {
    registry.screen(Screen::Admin, admin_screen, admin_edits);
    registry.action<Action::AdminCommand>(run_admin_command);

    registry.start_step(start_forms);
    registry.refresh_step([](App& app) { admin_state(app).forms.log.cache.reset(); });
    registry.update_step(take_master_login_answer);
    registry.update_step(end_master_session);
    registry.update_step(lock_idle_admin);
    registry.update_step(load_shown_page);

    registry.script_command("login", script_login);
    registry.script_command("adminpage", choose_admin_page);
    // The session unlocked, and the master's.
    registry.script_state("admin", [](const App& app) { return admin_state(app).session.admin; });
    registry.script_state("master", [](const App& app) { return admin_state(app).session.master; });
}

}  // namespace pomi
