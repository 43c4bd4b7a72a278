// Toasts at the booth's window sizes: they keep clear of the controls, over an
// open dialog and on the home screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_harness.h"
#include "ui/dialog_texts.h"
#include "ui/fonts.h"
#include "ui/scroll_guard.h"
#include "ui/settled_controls.h"

namespace pomi {
namespace {

class ToastFramesTest : public test::DialogFrameTest, public ::testing::WithParamInterface<ImVec2> {
protected:
    ImVec2 window_size() const override { return GetParam(); }

    std::vector<ImRect> toasts() const {
        std::vector<ImRect> rects;
        for (const auto& [label, rect] : placed())
            if (label.starts_with("toast:")) rects.push_back(rect);
        return rects;
    }
    // A dozen cars fill the home screen's table down to the bottom edge.
    std::vector<Park> park_a_dozen() {
        std::vector<Park> cars;
        for (int i = 0; i < 12; ++i)
            cars.push_back(park_car(std::to_string(1000 + i), "2026-12-11 0" + std::to_string(8 + i % 2) + ":00:00"));
        return cars;
    }
    static bool overlap(const ImRect& a, const ImRect& b) { return a.Overlaps(b); }
};

// A car entered with its ticket printed, and at once the exit dialog of
// another: the entry's toast and the printer's stand clear of every control
// of the dialog, "닫기" and "더 보기" too, all the time they show.
TEST_P(ToastFramesTest, ToastsOverAnOpenDialogKeepClearOfItsControls) {
    park_car("4821", "2026-12-11 09:00:00");
    set_now("2026-12-11 10:30:00");
    enter_number("4821");
    app().show_info("5612 입차 · 티켓 2 · 공예관");
    app().show_info("입차표 2 뽑음");
    for (const char* label : {"", "더 보기"}) {
        if (*label != '\0') click(label);
        fresh_frames(2);
        ASSERT_TRUE(dialog<ExitDialog>());
        const std::vector<ImRect> shown = toasts();
        ASSERT_EQ(shown.size(), 2u) << label;
        const std::vector<ImRect> controls = controls_in(ImGui::GetTopMostPopupModal());
        ASSERT_GT(controls.size(), 10u);
        for (const ImRect& toast : shown) {
            EXPECT_TRUE(ImRect(ImVec2(0, 0), window_size()).Contains(toast));
            for (const ImRect& control : controls) EXPECT_FALSE(overlap(toast, control)) << label;
            for (const char* footer : {"닫기", "더 보기", "출차 (Enter)"})
                EXPECT_FALSE(overlap(toast, rect_of(footer))) << footer;
            // The dialog's texts too (the car's number, the amount) while its rows leave room.
            if (*label == '\0') {
                for (const ImRect& text : texts_in(ImGui::GetTopMostPopupModal()))
                    EXPECT_FALSE(overlap(toast, text)) << "a text at " << text.Min.x << "," << text.Min.y;
            }
        }
    }
}

// The smallest window, where the exit dialog's rows scroll once they are all open.
class ToastOverScrollingRowsTest : public ToastFramesTest {
protected:
    ImVec2 window_size() const override { return ImVec2(1280, 640); }
};

// Every row of the exit dialog open, so that its rows scroll: the toasts keep
// clear of the rows' scroll bar as of its buttons.
TEST_F(ToastOverScrollingRowsTest, ToastsOverADialogKeepClearOfItsScrollBar) {
    apply_spacing(ImGui::GetStyle());  // the program's: its rows as tall as on screen
    park_car("4821", "2026-12-11 09:00:00");
    set_now("2026-12-11 10:30:00");
    enter_number("4821");
    for (const char* label : {"전액 할인", "10분 전", "더 보기", "위치 바꾸기"}) {
        fresh_frames();
        click(label);
    }
    app().show_info("5612 입차 · 티켓 2 · 공예관");
    app().show_info("입차표 2 뽑음");
    fresh_frames(2);
    const std::vector<ImRect> bars = scroll_bars_in(ImGui::GetTopMostPopupModal());
    ASSERT_FALSE(bars.empty()) << "the rows do not scroll";
    const std::vector<ImRect> shown = toasts();
    ASSERT_FALSE(shown.empty());
    for (const ImRect& toast : shown)
        for (const ImRect& bar : bars)
            EXPECT_FALSE(overlap(toast, bar)) << "a toast at " << toast.Min.x << "," << toast.Min.y << " over the bar at "
                                              << bar.Min.x << "," << bar.Min.y;
}

// With no dialog open a toast stands in the strip on the bottom edge, clear of every
// control, the table's rows and the keypad's, where the edge has room for it.
TEST_P(ToastFramesTest, AToastOnTheHomeScreenStandsClearOfTheRows) {
    const std::vector<Park> cars = park_a_dozen();
    app().show_info("5612 입차 · 티켓 2 · 공예관");
    fresh_frames(2);
    const std::vector<ImRect> shown = toasts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FLOAT_EQ(shown.front().Max.y, window_size().y - 8.0f);
    for (const Park& car : cars) EXPECT_FALSE(overlap(shown.front(), rect_of("parked:" + std::to_string(car.id))));
    for (const ImRect& control : controls_laid_out()) EXPECT_FALSE(overlap(shown.front(), control));
}

INSTANTIATE_TEST_SUITE_P(BoothSizes, ToastFramesTest, ::testing::Values(ImVec2(1280, 720), ImVec2(1280, 640)),
                         [](const ::testing::TestParamInfo<ImVec2>& size) {
                             return std::to_string(static_cast<int>(size.param.x)) + "x" +
                                    std::to_string(static_cast<int>(size.param.y));
                         });

}  // namespace
}  // namespace pomi
