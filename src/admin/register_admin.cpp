#include "admin/register_admin.h"

#include <string_view>

#include "admin/admin_screen.h"
#include "admin/admin_session_steps.h"
#include "admin/admin_state.h"
#include "app/app.h"
#include "app/registry.h"
#include "core/src/clock.h"

namespace pomi {
namespace {

void script_login(App& app, FrameContext&, std::string_view password) { log_in_admin(app, password); }

// "adminpage": the first page, also for an account that must change its password.
void first_admin_page(App& app, FrameContext&, std::string_view) {
    admin_state(app).tab = AdminTab::StoresFees;
    app.session.must_change = false;
}

void start_forms(App& app) {
    // The correction log shows today until another period is typed.
    Forms& forms = admin_state(app).forms;
    forms.log_from = today_text();
    forms.log_to = today_text();
}

}  // namespace

void register_admin(Registry& registry) {
    registry.screen(Screen::Admin, admin_screen);

    registry.start_step(start_forms);
    registry.refresh_step([](App& app) { admin_state(app).forms.log_cache.reset(); });
    registry.update_step(take_master_login_answer);
    registry.update_step(end_master_session_after_limit);
    registry.update_step(lock_idle_admin);

    registry.script_command("login", script_login);
    registry.script_command("adminpage", first_admin_page);
}

}  // namespace pomi
