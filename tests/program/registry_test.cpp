// The registry as the program fills it: every kind of action is carried out
// (by the shell or by its feature's handler) and every kind of dialog has a
// body, so no button can ask for work that silently does nothing.
#include <gtest/gtest.h>

#include <cstddef>
#include <variant>

#include "app/app.h"
#include "tests/program/program_features.h"

namespace pomi {
namespace {

Registry program_registry() {
    Registry registry;
    testing::register_program_features(registry);
    return registry;
}

TEST(ProgramRegistry, EveryActionHasAHandlerAndEveryDialogABody) {
    const Registry registry = program_registry();
    for (std::size_t kind = 0; kind < std::variant_size_v<Action::Variant>; ++kind)
        EXPECT_TRUE(handled_by_shell(kind) || registry.has_action_handler(kind)) << "action kind " << kind;
    for (std::size_t kind = 0; kind < std::variant_size_v<Dialog>; ++kind)
        EXPECT_TRUE(registry.has_dialog_body(kind)) << "dialog kind " << kind;
}

TEST(ProgramRegistry, TheShellAloneCarriesOutTheThemeTheUpdateTheScreenAndTheBanner) {
    const Registry registry = program_registry();
    for (const Action& action : {Action{Action::SetTheme{}}, Action{Action::ApplyUpdate{}}, Action{Action::ShowScreen{}},
                                 Action{Action::DismissBanner{}}, Action{Action::DismissNotice{}}}) {
        EXPECT_TRUE(handled_by_shell(action.kind()));
        EXPECT_FALSE(registry.has_action_handler(action.kind())) << "a handler that never runs, kind " << action.kind();
    }
}

}  // namespace
}  // namespace pomi
