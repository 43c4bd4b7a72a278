#pragma once
// A real App with the desk registered, its panels drawn frame by frame without a
// window; buttons are found by their labels and clicked with the mouse.
#include <gtest/gtest.h>

#include <string>

#include "app/panels.h"
#include "tests/desk/desk_app_fixture.h"
#include "tests/ui/plain_context.h"

namespace pomi::test {

class PanelsFrameTest : public DeskAppTest {
protected:
    void SetUp() override {
        DeskAppTest::SetUp();
        frame();
    }

    void frame() {
        finder_.clear();
        ui_.bare_frame([&] { draw_panels(app()); });
    }

    void click(const std::string& label) {
        ASSERT_TRUE(finder_.has(label)) << label;
        const ImVec2 at = finder_.centre(label);
        testing::rest_pointer_on(at);
        ui_.mouse(at, true);
        frame();
        ui_.mouse(at, false);
        frame();
    }

    // The click, the actions it queued carried out as the frame's last step
    // does, and the next frame drawn.
    void press(const std::string& label) {
        click(label);
        app().apply_actions();
        frame();
    }

    testing::PlainContext ui_;
    testing::WidgetFinder finder_;
};

}  // namespace pomi::test
