// The dispatcher: the last step of every frame carries out the queued actions.
// The shell's own kinds (the theme, applying an update, the screen shown, the
// banner and the notice in it) are handled here; every
// other kind goes to the handler its feature registered (a test checks that
// the program registers one for each). A kind nobody handles is an error
// toast, never a button that silently does nothing.
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/left_notice.h"
#include "app/theme_choice.h"
#include "app/update_action.h"

namespace pomi {

bool handled_by_shell(std::size_t action_kind) {
    return action_kind == variant_index<Action::SetTheme, Action::Variant>::value ||
           action_kind == variant_index<Action::ApplyUpdate, Action::Variant>::value ||
           action_kind == variant_index<Action::ShowScreen, Action::Variant>::value ||
           action_kind == variant_index<Action::DismissBanner, Action::Variant>::value ||
           action_kind == variant_index<Action::DismissNotice, Action::Variant>::value;
}

std::string unhandled_action_text(std::size_t action_kind) {
    return "이 동작을 맡은 곳이 없어 아무것도 하지 않았어요(동작 " + std::to_string(action_kind) +
           "번). 프로그램 오류이니 만든 곳에 알려 주세요.";
}

void App::apply_actions() {
    // The whole queue is taken first: what an action pushes waits for the next frame.
    std::vector<Action> batch = std::exchange(actions, {});
    for (const Action& action : batch) {
        if (const auto* theme = action.get<Action::SetTheme>()) {
            apply_set_theme(*this, theme->theme);
        } else if (action.get<Action::ApplyUpdate>()) {
            apply_waiting_update(*this);
        } else if (const auto* shown = action.get<Action::ShowScreen>()) {
            ui.screen = shown->screen;
        } else if (action.get<Action::DismissBanner>()) {
            ui.banner.reset();
        } else if (action.get<Action::DismissNotice>()) {
            dismiss_left_notice(*this);
        } else if (const Registry::ActionFn& handler = registry.action_handler(action)) {
            handler(*this, action);
        } else {
            show_error(unhandled_action_text(action.kind()));
        }
    }
}

}  // namespace pomi
