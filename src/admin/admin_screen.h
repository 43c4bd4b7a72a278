#pragma once
// The administration screen: the login form while locked, the page tabs and
// the chosen page while unlocked.
namespace pomi {

class App;

void admin_screen(App& app);

}  // namespace pomi
