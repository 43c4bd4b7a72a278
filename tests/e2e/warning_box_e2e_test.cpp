// The start-up warning box on a real X display: its Korean text is drawn with a
// Korean font, also when the program starts under the plain C locale. The
// screenshot of the box is kept for a look with POMI_E2E_SHOTS=<folder>.
#include "tests/e2e/e2e_harness.h"
#include "tests/e2e/warning_box.h"
#include "tests/e2e/x_screen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <thread>

namespace pomi::e2e {
namespace {

using namespace std::chrono_literals;

TEST(WarningBoxE2E, TheAlreadyRunningBoxShowsItsKoreanText) {
    const std::string& x = display();
    // The X11 box draws Hangul with the server's Korean core fonts (xfonts-baekmuk);
    // without them it draws Latin letters in their place.
    ASSERT_FALSE(output_of("xlsfonts -display " + x + " -fn '-*-*-medium-r-normal--*-120-*-*-*-*-ksc5601.1987-0'")
                     .empty())
        << "the X server has no Korean core font (Debian package xfonts-baekmuk)";

    PomiFolder folder;
    Launch up;
    up.script = "shot:up";
    Process first = folder.start(up);
    ASSERT_TRUE(folder.wait_for(folder.shots() / "up.bmp")) << "the first copy did not start";

    Launch second;
    second.env = {{"LC_ALL", "C"}};  // a bare machine's locale, without UTF-8
    Process copy = folder.start(second);
    const std::optional<Box> box = wait_for_box(x, 90s);
    ASSERT_TRUE(box.has_value()) << "no warning box appeared";

    // The box as it is on the screen, kept as warning-box.bmp beside the program's own shots.
    const Bmp shot = capture_box(x, *box, folder.path() / "warning-box.png", folder.shots() / "warning-box.bmp");
    ASSERT_EQ(shot.width(), box->width);
    ASSERT_EQ(shot.height(), box->height);
    // The text line above the button carries ink across most of the box: without a
    // locale that holds Hangul the line stays empty and the box shrinks to its button.
    // The button and its margins take the bottom 75 rows.
    const std::uint32_t background = shot.rgb(2, 2);
    int ink = 0, left = shot.width(), right = 0;
    for (int y = 0; y < shot.height() - 75; ++y)
        for (int px = 0; px < shot.width(); ++px)
            if (shot.rgb(px, y) != background) {
                ++ink;
                left = std::min(left, px);
                right = std::max(right, px);
            }
    EXPECT_GT(ink, 300);
    EXPECT_GT(right - left, shot.width() / 2);

    // OK closes the box, and the second copy ends quietly: nothing went to standard error.
    // On a busy machine a click can go by before the box takes it: one that
    // closed nothing is made again, where the box is then.
    const Screen screen(x);
    std::optional<Box> shown = box;
    for (int attempt = 0; attempt < 3 && shown; ++attempt) {
        screen.click(shown->x + shown->width / 2, shown->y + shown->height - 45);
        if (wait_until([&] { return !copy.running(); }, 20s)) break;
        shown = find_box(x);
    }
    const Outcome run = copy.wait(60s);
    EXPECT_FALSE(run.timed_out) << "the box did not close";
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output.find("이미 켜져 있어요"), std::string::npos) << run.output;

    first.close_window();
    EXPECT_EQ(first.wait().exit_code, 0);
}

}  // namespace
}  // namespace pomi::e2e
