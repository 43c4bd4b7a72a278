#pragma once
// The administration feature's per-frame work: thread answers, the session's
// locks and the data the shown page reads, each answer applied in one place.
#include <string_view>

#include "admin/admin_reply.h"

namespace pomi {

class App;

// Carries out what a handler asked of the shell, in the order of the fields.
void apply_admin_reply(App& app, AdminReply reply);

// The master login's answer when it has arrived, whatever the screen shows.
void take_master_login_answer(App& app);
// Every frame on any screen: the master session ends 1801 s after its login.
void end_master_session(App& app);
// While the administration screen is shown: the idle lock, checked before
// this frame's input renews the activity time.
void lock_idle_admin(App& app);
// What the page shown reads from the store: the accounts, the record
// figures or the correction log, read again only when the frame's data stamp,
// the lists, the session or the tab changed.
void load_shown_page(App& app);

// The script's "login": the account "admin" with `password`; the
// administration screen opens either way; a wrong password shows nothing.
void log_in_admin(App& app, std::string_view password);

}  // namespace pomi
