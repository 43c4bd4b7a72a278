// A control takes a click only once it has settled: one that appears or moves
// under a pointer held still ignores presses for half a second, one that
// comes up away from the pointer, or under the user's own scrolling, takes a
// click at once.
#include "ui/settled_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fixed_clock.h"
#include "tests/ui/plain_context.h"
#include "ui/widgets.h"

namespace pomi {
namespace {

using testing::PlainContext;

class SettledControlsTest : public ::testing::Test {
protected:
    // One button 120 x 40 at (100, y), drawn while `shown`; a release over
    // it counts as the dialogs count one (a click completed over it).
    void draw() {
        if (!shown) return;
        ImGui::SetCursorScreenPos(ImVec2(100.0f, y));
        if (themed_button(0, label, false, 120.0f, 40.0f)) ++clicks;
        if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem) &&
            ImGui::IsMouseReleased(ImGuiMouseButton_Left) && last_item_settled_at_press())
            ++releases;
    }
    void frame() {
        ui.frame([this] { draw(); });
    }
    // The pointer held still at `at`: a frame with the button down, one with it up.
    void press_here(ImVec2 at) {
        ui.mouse(at, true);
        frame();
        ui.mouse(at, false);
        frame();
    }

    FixedClock fixed{"2026-12-11 09:00:00"};
    PlainContext ui;
    bool shown = false;
    float y = 100.0f;
    std::string label = "확인";
    int clicks = 0;
    int releases = 0;
    const ImVec2 on_button{160.0f, 120.0f};
};

TEST_F(SettledControlsTest, AButtonThatAppearsOrMovesUnderAStillPointerWaitsHalfASecond) {
    struct Case {
        const char* name;
        float first_y;  // where it is first drawn; under the pointer or away from it
    };
    for (const Case c : {Case{"appears", 100.0f}, Case{"moves", 400.0f}}) {
        SCOPED_TRACE(c.name);
        shown = false;
        clicks = 0;
        ui.mouse(on_button, false);
        frame();
        shown = true;
        y = c.first_y;
        frame();
        y = 100.0f;  // where the pointer is
        frame();

        clock::advance(kSettleMillis - 100);
        press_here(on_button);
        EXPECT_EQ(clicks, 0);
        clock::advance(100);
        press_here(on_button);
        EXPECT_EQ(clicks, 1);
    }
}

TEST_F(SettledControlsTest, AButtonThatCameUpAwayFromThePointerTakesAClickAtOnce) {
    ui.mouse(ImVec2(160.0f, 600.0f), false);
    frame();
    shown = true;
    frame();
    press_here(on_button);  // the pointer went to it
    EXPECT_EQ(clicks, 1);

    // Its label changes in place (a count, say): it is the same control.
    label = "확인 ×1";
    frame();
    press_here(on_button);
    EXPECT_EQ(clicks, 2);
}

TEST_F(SettledControlsTest, APressRefusedStaysRefusedWhenItsReleaseComesLater) {
    ui.mouse(on_button, false);
    frame();
    shown = true;
    frame();
    clock::advance(kSettleMillis - 100);
    ui.mouse(on_button, true);
    frame();
    clock::advance(200);  // settled by the time the button comes up
    ui.mouse(on_button, false);
    frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(releases, 0);
    press_here(on_button);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(releases, 1);
}

TEST_F(SettledControlsTest, ButtonsTheUserScrollsUnderThePointerTakeAClickAtOnce) {
    int clicked = -1;
    const auto list = [&] {
        ImGui::SetCursorScreenPos(ImVec2(100.0f, 100.0f));
        ImGui::BeginChild("list", ImVec2(300.0f, 200.0f));
        for (int i = 0; i < 30; ++i) {
            ImGui::PushID(i);
            if (themed_button(0, "행", false, 200.0f, 40.0f)) clicked = i;
            ImGui::PopID();
        }
        ImGui::EndChild();
    };
    const ImVec2 at(200.0f, 190.0f);
    ui.mouse(at, false);
    ui.frame(list);
    ui.frame(list);
    ImGui::GetIO().MouseWheel = -2.0f;
    ui.frame(list);
    ui.frame(list);
    ui.mouse(at, true);
    ui.frame(list);
    ui.mouse(at, false);
    ui.frame(list);
    EXPECT_GT(clicked, 2);  // a row scrolled up from below, taken at once
}

// Only where a click reaches a control does it count: rows of a list scrolled
// out of its view are no control there. The toasts keep clear of the visible
// parts alone, and a pointer below the list waits for no row hidden under it.
TEST_F(SettledControlsTest, RowsOutOfTheListsViewAreNoControlsWhereTheyLie) {
    const ImRect view(100.0f, 100.0f, 400.0f, 300.0f);
    std::vector<ImRect> controls;
    std::int64_t wait_below = -1;
    const ImVec2 below(200.0f, 350.0f);  // under a hidden row, outside the list
    const auto list = [&] {
        ImGui::SetCursorScreenPos(view.Min);
        ImGui::BeginChild("list", view.GetSize());
        for (int i = 0; i < 30; ++i) {
            ImGui::PushID(i);
            themed_button(0, "행", false, 200.0f, 40.0f);
            ImGui::PopID();
        }
        ImGui::EndChild();
        controls = controls_laid_out();
    };
    // The hidden row under the resting pointer came up there.
    ui.mouse(below, false);
    ui.frame(list);
    ui.frame([&] {
        list();
        wait_below = unsettled_millis_at(below);
    });

    ASSERT_FALSE(controls.empty());
    EXPECT_LT(controls.size(), 30u);
    for (const ImRect& control : controls) {
        EXPECT_TRUE(view.Contains(control)) << control.Min.x << "," << control.Min.y << " " << control.Max.x << ","
                                            << control.Max.y;
        EXPECT_GT(control.GetHeight(), 0.0f);
    }
    EXPECT_EQ(wait_below, 0);
}

}  // namespace
}  // namespace pomi
