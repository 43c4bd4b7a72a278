// The dispatcher: the last step of every frame carries out the queued actions.
// The shell's own kind (the theme) is handled here; every other kind goes to
// the handler its feature registered, and a kind nobody handles yet does nothing.
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/theme_choice.h"

namespace pomi {

void App::apply_actions() {
    // The whole queue is taken first: what an action pushes waits for the next frame.
    std::vector<Action> batch = std::exchange(actions, {});
    for (const Action& action : batch) {
        if (const auto* theme = action.get<Action::SetTheme>()) {
            apply_set_theme(*this, theme->theme);
        } else if (const Registry::ActionFn& handler = registry.action_handler(action)) {
            handler(*this, action);
        }
    }
}

}  // namespace pomi
