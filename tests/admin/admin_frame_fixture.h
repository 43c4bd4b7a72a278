#pragma once
// The administration screen drawn frame by frame from a real App with a
// driven clock: buttons are found by their labels and clicked with the mouse.
// The fields of the pages are filled through the forms of the admin state.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "admin/admin_state.h"
#include "admin/register_admin.h"
#include "tests/support/app_harness.h"
#include "tests/ui/plain_context.h"

namespace pomi {

class AdminFrameTest : public ::testing::Test {
protected:
    explicit AdminFrameTest(testing::HarnessOptions options = {}) : h(std::move(options)) {
        register_admin(h.registry);
    }

    AdminState& admin() { return admin_state(h.app()); }
    AdminSession& session() { return admin().session; }
    std::string toast() { return h.app().ui.toast ? h.app().ui.toast->text : std::string(); }

    // Frames until the last click's command has run and the page shows it.
    void settle() { h.frames(2); }
    void frame() {
        finder_.clear();
        h.frame();
    }
    bool shows(const std::string& label) {
        frame();
        return finder_.has(label);
    }
    void click(const std::string& label) {
        frame();
        ASSERT_TRUE(finder_.has(label)) << label;
        h.click(finder_.centre(label));
        settle();
    }
    // The login card's button with the id and password typed in.
    void log_in(const std::string& id, const std::string& password) {
        h.app().ui.screen = Screen::Admin;
        admin().forms.login = LoginForm{id, password};
        click("들어가기");
    }

    testing::AppHarness h;
    testing::WidgetFinder finder_;
};

}  // namespace pomi
