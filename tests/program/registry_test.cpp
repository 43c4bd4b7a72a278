// The registry as the program fills it: every kind of action is carried out
// (by the shell or by its feature's handler) and every kind of dialog has a
// body, so no button can ask for work that silently does nothing.
#include <gtest/gtest.h>

#include <cstddef>
#include <utility>
#include <variant>

#include "admin/register_admin.h"
#include "app/app.h"
#include "desk/register_desk.h"
#include "records/register_records.h"

namespace pomi {
namespace {

Registry program_registry() {
    Registry registry;
    register_desk(registry);
    register_records(registry);
    register_admin(registry);
    return registry;
}

template <std::size_t... I>
void expect_every_action_handled(const Registry& registry, std::index_sequence<I...>) {
    const auto check = [&](const Action& action) {
        EXPECT_TRUE(handled_by_shell(action) || registry.action_handler(action)) << "action kind " << action.kind();
    };
    (check(Action{Action::Variant(std::in_place_index<I>)}), ...);
}

template <std::size_t... I>
void expect_every_dialog_drawn(const Registry& registry, std::index_sequence<I...>) {
    const auto check = [&](const Dialog& dialog) {
        EXPECT_TRUE(registry.dialog_drawing(dialog)) << "dialog kind " << dialog.index();
    };
    (check(Dialog(std::in_place_index<I>)), ...);
}

TEST(ProgramRegistry, EveryActionHasAHandlerAndEveryDialogABody) {
    const Registry registry = program_registry();
    expect_every_action_handled(registry, std::make_index_sequence<std::variant_size_v<Action::Variant>>{});
    expect_every_dialog_drawn(registry, std::make_index_sequence<std::variant_size_v<Dialog>>{});
}

TEST(ProgramRegistry, TheShellAloneCarriesOutTheThemeAndTheUpdate) {
    const Registry registry = program_registry();
    for (const Action& action : {Action{Action::SetTheme{}}, Action{Action::ApplyUpdate{}}}) {
        EXPECT_TRUE(handled_by_shell(action));
        EXPECT_FALSE(registry.action_handler(action)) << "a handler that never runs, kind " << action.kind();
    }
}

}  // namespace
}  // namespace pomi
