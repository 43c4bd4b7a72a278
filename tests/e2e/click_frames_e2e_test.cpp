// A click answers at once: the dialog a button opens is on the screen, and
// known by the program to be there (from when its keys count), in the frames
// right after the button is let go, the pointer held still, not at the next
// frame of the idle timer a second later. The program says, with the time the
// dialog came on screen, how often its loop had woken for a timer alone since
// the last input before the frame that showed it (tests/e2e/key_log.h): none,
// when the click's own frames showed it. That holds however slow a loaded
// machine makes each frame, so the test judges by it and not by a time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "tests/e2e/e2e_harness.h"
#include "tests/e2e/key_log.h"
#include "tests/e2e/screen_pointer.h"
#include "tests/e2e/x_screen.h"

namespace pomi::e2e {
namespace {

using namespace std::chrono_literals;

// The widest run of one strong colour left of the keypad panel: on the
// closing screen the one primary button of the day row, "영업 마감".
std::optional<ButtonRun> widest_primary_left_of_keypad(const Bmp& shot) {
    std::optional<ButtonRun> best;
    const int right = shot.width() - 460;
    for (int y = 0; y < shot.height() / 2; ++y) {
        for (int x = 0; x < right;) {
            const std::uint32_t c = shot.rgb(x, y);
            int end = x;
            while (end < right && shot.rgb(end, y) == c) ++end;
            if (coloured(c) && end - x >= 120 && (!best || end - x > best->width)) best = ButtonRun{x, end - x, y, y};
            x = end;
        }
    }
    return best;
}

TEST(ClickFramesE2E, TheClosingConfirmationOpenedByAClickShowsBeforeTheIdleTimerWithThePointerStill) {
    PomiFolder folder;
    const std::string display = sized_display(1280, 720);
    const Screen screen(display);
    screen.pointer_away();
    Process program = folder.start({.script = "theme:B|tab:close|wait:5|shot:up", .display = display});
    ASSERT_TRUE(folder.wait_for(folder.shots() / "up.bmp")) << "the program did not start";
    const Bmp closing = screen.capture_settled(folder.shots() / "closing.bmp");
    const std::optional<ButtonRun> button = widest_primary_left_of_keypad(closing);
    ASSERT_TRUE(button) << screen_outline(closing);

    const Bmp resting = screen.point_at(button->mid_x(), button->mid_y(), folder.shots() / "over.bmp");
    const std::size_t seen = dialogs_printed(program);
    screen.xdotool("mousedown 1");
    std::this_thread::sleep_for(300ms);
    const std::int64_t released = mono_now();
    screen.xdotool("mouseup 1");
    const std::optional<std::int64_t> shown = wait_for_dialog(program, seen);
    ASSERT_TRUE(shown) << "no dialog after the click\n" << screen_outline(resting) << program.output_now();
    const KeyLog log = read_key_log(program.output_now());
    ASSERT_EQ(log.dialog_timer_wakes.size(), log.dialogs.size()) << program.output_now();
    std::printf("click frames: the confirmation on screen %lld ms after the button was let go\n",
                static_cast<long long>(*shown - released));
    EXPECT_EQ(log.dialog_timer_wakes.back(), 0)
        << "the dialog waited for a timer's frame after the click instead of showing in the click's own frames\n"
        << program.output_now();
    screen.capture(folder.shots() / "open.bmp");
    screen.key("Escape");
    program.close_window();
    const Outcome run = program.wait();
    EXPECT_EQ(run.exit_code, 0) << run.output;
}

}  // namespace
}  // namespace pomi::e2e
