/*
 * Runs the administration session's per-frame steps directly on App::session and the app's toasts:
 * the master login answer, the master's 1801-second limit, the idle lock on the administration
 * screen, and a scripted administrator login. Each step reads the monotonic clock itself and
 * reports through app.show_info or app.show_error.
 */
#include "admin/admin_session_steps.h"

#include <optional>
#include <string>

#include "admin/admin_state.h"
#include "app/app.h"
#include "core/src/clock.h"
#include "store/audit.h"
#include "ui/frame_activity.h"

namespace pomi {
namespace {

constexpr std::int64_t kMasterSeconds = 1801;
constexpr std::int64_t kAdminIdleSeconds = 601;

}  // namespace

void take_master_login_answer(App& app) {
    std::optional<LoginResult> answer = app.take_login_answer();
    if (!answer) return;
    if (!answer->ok) {
        app.show_error(answer->error);
        return;
    }
    const Instant now = clock::mono_millis();
    app.session.admin = true;
    app.session.must_change = false;
    app.session.master = true;
    app.session.user = "master";
    app.session.master_since = now;
    app.session.admin_activity = now;
    reload_admin_data(app);
    // A first master login lands on the password page so that the initial password gets changed;
    // any later one lands on the accounts page.
    admin_state(app).tab = answer->initial ? AdminTab::Password : AdminTab::Accounts;
    app.store.audit(kWhoMaster, "마스터 로그인(서버 확인)", std::nullopt, "", "", "");
    if (answer->initial)
        app.show_info("마스터로 들어왔어요 — 처음 비밀번호(" + app.store.master_initial_password() + ")를 바꿔 주세요");
    else
        app.show_info("마스터로 들어왔어요(30분)");
}

void end_master_session_after_limit(App& app) {
    Session& s = app.session;
    // When master_since is empty there is no login time to count from, so the limit never fires.
    if (s.master && s.master_since && clock::seconds_since(*s.master_since) >= kMasterSeconds) {
        s.master = false;
        s.admin = false;
        app.show_info("마스터 30분이 지나 잠갔어요");
    }
}

void lock_idle_admin(App& app) {
    if (app.ui.screen != Screen::Admin) return;
    Session& session = app.session;
    if (session.admin && clock::seconds_since(session.admin_activity) >= kAdminIdleSeconds) {
        session.admin = false;
        app.show_info(kAdminIdleLocked);
    }
    // This runs after the idle check, so a frame that locked the screen does not renew the
    // activity time.
    if (session.admin && frame_has_input()) session.admin_activity = clock::mono_millis();
}

void log_in_admin(App& app, std::string_view password) {
    admin_state(app).forms.login_password = std::string(password);
    // A value in the Result means the password was accepted, and its bool says whether it is still
    // the initial one. On failure the session is untouched, but the screen still switches to
    // Admin.
    Result<bool> must_change = app.store.login("admin", password);
    if (must_change) {
        app.session.admin = true;
        app.session.master = false;  // an administrator login ends a master session, as the form does
        app.session.user = "admin";
        app.session.must_change = *must_change;
        app.session.admin_activity = clock::mono_millis();
        reload_admin_data(app);
        if (*must_change) admin_state(app).tab = AdminTab::Password;
    }
    app.ui.screen = Screen::Admin;
}

}  // namespace pomi
