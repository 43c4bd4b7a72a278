/*
 * Keeps the rules of the administration session as functions over an AdminSession and millisecond
 * instants passed in by the caller. They cover the access checks that handlers run first, the idle
 * lock, the master time limit, and which tabs are offered, clickable and shown. Nothing here reads
 * a clock or touches the store, so the same inputs always give the same session and reply.
 */
#include "admin/admin_session.h"

namespace pomi {
namespace {

// Integer division truncates, so 600999 ms counts as 600 whole seconds. With kAdminIdleSeconds at
// 601, the lock needs at least 601000 ms.
std::int64_t whole_seconds(Instant since, Instant now) { return (now - since) / 1000; }

bool offered(const AdminSession& session, AdminTab tab) {
    return session.master || !admin_tab_master_only(tab);
}

}  // namespace

Status require_admin(const AdminSession& session) {
    if (!session.admin) return refuse("관리자 화면이 잠겨 있어요 — 다시 들어가 주세요");
    if (session.must_change) return refuse("처음 비밀번호를 먼저 바꿔 주세요");
    return ok();
}

Status require_master(const AdminSession& session) {
    // The admin check runs first, so a locked or must_change session gets that refusal rather than
    // the master one.
    if (Status st = require_admin(session); !st) return st;
    if (!session.master) return refuse("마스터만 할 수 있어요");
    return ok();
}

std::optional<AdminReply> admin_refusal(const AdminSession& session) {
    if (Status st = require_admin(session); !st) return error_reply(st.error().text());
    return std::nullopt;
}

std::optional<AdminReply> master_refusal(const AdminSession& session) {
    if (Status st = require_master(session); !st) return error_reply(st.error().text());
    return std::nullopt;
}

void lock_session(AdminSession& session) {
    session.admin = false;
    session.master = false;
}

bool idle_lock_due(const AdminSession& session, Instant now) {
    return session.admin && whole_seconds(session.admin_activity, now) >= kAdminIdleSeconds;
}

AdminReply admin_screen_tick(AdminSession& session, Instant now, bool input) {
    if (idle_lock_due(session, now)) {
        // Only admin is cleared; master, user, must_change and the tab keep their values.
        session.admin = false;
        return info_reply(kAdminIdleLocked);
    }
    // This is reached only when no lock happened, so the frame that locks never renews the
    // activity time.
    if (session.admin && input) session.admin_activity = now;
    return {};
}

AdminReply master_time_limit(AdminSession& session, Instant now) {
    if (session.master && session.master_since &&
        whole_seconds(*session.master_since, now) >= kMasterSeconds) {
        session.master = false;
        session.admin = false;
        return info_reply(kMasterExpired);
    }
    return {};
}

std::vector<AdminTab> offered_tabs(const AdminSession& session) {
    std::vector<AdminTab> tabs{AdminTab::StoresFees, AdminTab::LocationsReasons, AdminTab::RecordsBackup,
                               AdminTab::Printer,    AdminTab::CorrectionLog,    AdminTab::Update};
    // The master's tabs go in front and Password always goes last. For the master this gives
    // Accounts, Purge, StoresFees … Update, Password.
    if (session.master) tabs.insert(tabs.begin(), {AdminTab::Accounts, AdminTab::Purge});
    tabs.push_back(AdminTab::Password);
    return tabs;
}

bool tab_clickable(const AdminSession& session, AdminTab tab) {
    return offered(session, tab) && (!session.must_change || tab == AdminTab::Password);
}

void choose_tab(AdminSession& session, AdminTab tab) {
    if (tab_clickable(session, tab)) session.admin_tab = tab;
}

AdminTab shown_tab(const AdminSession& session) {
    if (session.must_change) return AdminTab::Password;
    // A tab saved while the session was the master's falls back to StoresFees once the session is
    // not the master's.
    return offered(session, session.admin_tab) ? session.admin_tab : AdminTab::StoresFees;
}

}  // namespace pomi
