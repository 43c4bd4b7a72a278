#pragma once
// The administration session: logins, the master session's 30 minutes and
// the lock after ten minutes without input on the administration screen.
// Each runs in the per-frame update or a script step, never while drawing.
#include <string_view>

namespace pomi {

class App;

inline constexpr const char* kAdminIdleLocked = "관리자 화면을 10분 동안 안 써서 잠갔어요";

// The master login's answer when it has arrived: unlocks as master and opens
// the password page (first login) or the accounts page, or shows the error.
void take_master_login_answer(App& app);

// Locks a master session 1801 seconds after its login.
void end_master_session_after_limit(App& app);

// While the administration screen is shown and unlocked: locks it once 601
// seconds passed without input on it, else counts this frame's input as activity.
void lock_idle_admin(App& app);

// An administrator login with `password` (the script's "login" step): the
// administration screen opens either way; the right password unlocks it.
void log_in_admin(App& app, std::string_view password);

}  // namespace pomi
