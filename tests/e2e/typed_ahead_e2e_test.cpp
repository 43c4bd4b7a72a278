// Real keys typed ahead of a dialog: "4821 Enter 2 Enter" at 100 ms a key, as a
// quick attendant types it. The new-entry dialog opens, the "2" and the Enter
// that came before it could be seen choose no store and save nothing, and the
// badge "창을 확인하고 다시 누르세요" says so, every time.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/e2e_harness.h"
#include "tests/e2e/x_screen.h"

namespace pomi::e2e {
namespace {

// The badge's fill, the "bad" colour of the theme "영수증", drawn over the
// dimmed screen around the dialog's top edge, in the middle of the screen.
constexpr std::uint32_t kBadgeFill = 0xB93C0C;

int badge_pixels(const Bmp& shot) {
    int count = 0;
    for (int y = 0; y < shot.height() / 2; ++y)
        for (int x = shot.width() / 2 - 150; x < shot.width() / 2 + 150; ++x)
            if (shot.rgb(x, y) == kBadgeFill) ++count;
    return count;
}

TEST(TypedAheadE2E, KeysTypedAheadAt100MsAreIgnoredAloudEveryTime) {
    PomiFolder folder;
    const std::string display = sized_display(1280, 720);
    const Screen screen(display);
    screen.pointer_away();  // with no window manager the keys go to the window under the pointer
    Process program = folder.start({.script = "theme:B|wait:5|shot:up", .display = display});
    ASSERT_TRUE(folder.wait_for(folder.shots() / "up.bmp")) << "the program did not start";
    const Bmp home = screen.capture_settled(folder.shots() / "home.bmp");

    for (int run = 0; run < 8; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        screen.keys("BackSpace BackSpace BackSpace BackSpace", 20);
        screen.keys("4 8 2 1 Return 2 Return", 100);
        // The badge shows for 2.5 s from when the program ignored the keys,
        // which on a busy machine may come a while after they were typed.
        const std::filesystem::path file = folder.shots() / ("typed" + std::to_string(run) + ".bmp");
        Bmp typed = screen.capture(file);
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
             badge_pixels(typed) <= 1000 && std::chrono::steady_clock::now() < end;)
            typed = screen.capture(file);
        EXPECT_GT(badge_pixels(typed), 1000) << "no notice after the keys typed ahead";
        screen.key("Escape");
        const Bmp closed = screen.capture_settled(folder.shots() / ("closed" + std::to_string(run) + ".bmp"), &typed);
        EXPECT_EQ(badge_pixels(closed), 0) << "the dialog did not close";
    }
    program.close_window();
    const Outcome run = program.wait();
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(query(folder.database(), "SELECT count(*) FROM parks"), (std::vector<std::vector<std::string>>{{"0"}}));
}

}  // namespace
}  // namespace pomi::e2e
