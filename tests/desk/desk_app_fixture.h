#pragma once
// The shared App fixture with the parking desk registered, and the exit
// dialog helpers of the desk's tests.
#include <optional>
#include <utility>

#include "desk/parking_actions.h"
#include "desk/register_desk.h"
#include "tests/support/app_fixture.h"

namespace pomi::test {

class DeskAppTest : public AppFixture {
protected:
    void register_features(Registry& registry) override { register_desk(registry); }

    ExitDialog exit_dialog_for(const Park& car, ExitMode mode) {
        std::optional<Dialog> open = std::exchange(app().ui.dialog, std::nullopt);
        open_exit_dialog(app(), car, mode);
        ExitDialog dialog = std::get<ExitDialog>(*app().ui.dialog);
        app().ui.dialog = std::move(open);
        return dialog;
    }

    ExitDialog* open_exit(const Park& car, ExitMode mode) {
        open_exit_dialog(app(), car, mode);
        return exit_dialog();
    }
    ExitDialog* exit_dialog() {
        return app().ui.dialog ? std::get_if<ExitDialog>(&*app().ui.dialog) : nullptr;
    }
};

}  // namespace pomi::test
