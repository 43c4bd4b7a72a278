#include "admin/admin_screen.h"

#include "app/app.h"
#include "ui/widgets.h"

namespace pomi {

void admin_screen(App& app) {
    // The page tabs and pages take the screen while unlocked.
    if (app.session.admin) return;
    add_space(60.0f);
    // The login form takes this place.
}

}  // namespace pomi
