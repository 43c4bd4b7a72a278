#pragma once
// The work of the administration screen's buttons, carried out at the end of
// the frame their press was drawn in.
#include "app/action.h"

namespace pomi {

class App;

// Carries out one command on the admin state, its forms and the store, and
// applies its reply (apply_admin_reply).
void run_admin_command(App& app, const Action::AdminCommand& command);

}  // namespace pomi
