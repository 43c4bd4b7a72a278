#pragma once
// The administration screen: the login form while locked, the page tabs and
// the chosen page while unlocked.
#include "admin/admin_forms.h"
#include "app/action_sink.h"

namespace pomi {

class App;

void admin_screen(const App& app, AdminForms& forms, ActionSink& actions);

}  // namespace pomi
