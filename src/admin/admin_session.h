#pragma once
// The administration session: locked, an administrator, or the master.
// Instants are milliseconds of the monotonic clock, passed in by the caller.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "admin/admin_reply.h"
#include "admin/admin_tab.h"
#include "core/src/result.h"
#include "ui/toast.h"  // Instant

namespace pomi {

// An unlocked screen locks after this many whole seconds without input.
inline constexpr std::int64_t kAdminIdleSeconds = 601;
// A master session ends this many whole seconds after its login.
inline constexpr std::int64_t kMasterSeconds = 1801;

inline constexpr const char* kAdminIdleLocked = "관리자 화면을 10분 동안 안 써서 잠갔어요";
inline constexpr const char* kMasterExpired = "마스터 30분이 지나 잠갔어요";

struct AdminSession {
    bool admin = false;        // unlocked: the tab bar and the pages are shown
    bool master = false;       // the unlocked session is the master's
    bool must_change = false;  // still on the initial password: only the password page
    std::string user;          // account name of the tab bar heading
    AdminTab admin_tab = AdminTab::StoresFees;  // kept across a lock
    Instant admin_activity = 0;                 // last input on the unlocked screen
    std::optional<Instant> master_since;        // the last master login

    bool operator==(const AdminSession&) const = default;
};

// ---- access, checked by every handler before it changes anything ----
// Unlocked, and not held on the password page by the initial password.
Status require_admin(const AdminSession& session);
// Unlocked as the master.
Status require_master(const AdminSession& session);
// The same as a handler's answer: the refusal to show, or nothing when allowed.
std::optional<AdminReply> admin_refusal(const AdminSession& session);
std::optional<AdminReply> master_refusal(const AdminSession& session);

// ---- locking ----
// "잠그기": locks at once; user, must_change, the tab and the forms stay.
void lock_session(AdminSession& session);
// Each frame the administration screen is shown (and when the top bar opens
// it): first the idle lock (601 whole seconds since the last activity), then,
// still unlocked and with input in this frame, the activity time is renewed.
// The toast of a lock, or nothing.
AdminReply admin_screen_tick(AdminSession& session, Instant now, bool input);
// Whether the idle lock is due: the screen then draws as locked even before
// the next tick locks it (the top bar may open it after a long absence).
bool idle_lock_due(const AdminSession& session, Instant now);
// Every frame on any screen: the master session ends 1801 whole seconds after
// its login, whatever the activity.
AdminReply master_time_limit(AdminSession& session, Instant now);

// ---- tabs ----
// The tab column for this session, in order.
std::vector<AdminTab> offered_tabs(const AdminSession& session);
// Whether a tab button takes clicks: while must_change only the password tab does.
bool tab_clickable(const AdminSession& session, AdminTab tab);
// A tab button click; a tab not offered or not clickable changes nothing.
void choose_tab(AdminSession& session, AdminTab tab);
// The page to draw: the password page while must_change, the first page for
// a tab the session is not offered, else the current tab.
AdminTab shown_tab(const AdminSession& session);

}  // namespace pomi
