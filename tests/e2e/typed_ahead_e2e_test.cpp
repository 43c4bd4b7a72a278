// Real keys typed ahead of a dialog: "4821 Enter 2 Enter" at 100 ms a key, as a
// quick attendant types it. The new-entry dialog opens, the "2" and the Enter
// that came before it had been on screen for 300 ms choose no store and save
// nothing, and the badge "창을 확인하고 다시 누르세요" says so, every time. The
// program says when the dialog came on screen and when the keys reached it
// (tests/e2e/key_log.h): a run whose keys a loaded machine held back until
// after those 300 ms proves nothing and is only counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/e2e_harness.h"
#include "tests/e2e/key_log.h"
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

    // POMI_TYPED_AHEAD_RUNS asks for more runs, for a table of many.
    const char* asked = std::getenv("POMI_TYPED_AHEAD_RUNS");
    const int runs = asked != nullptr ? std::max(1, std::atoi(asked)) : 8;
    int held_back = 0;
    int saved = 0;
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        screen.keys("BackSpace BackSpace BackSpace BackSpace", 20);
        const std::size_t seen = dialogs_printed(program);
        const std::int64_t typed_from = mono_now();
        const auto parks = [&] { return query(folder.database(), "SELECT count(*) FROM parks")[0][0]; };
        const std::string parks_before = parks();
        screen.keys("4 8 2 1 Return 2 Return", 100);
        const std::optional<std::int64_t> shown = wait_for_dialog(program, seen);
        ASSERT_TRUE(shown) << "no dialog";
        // The "2" and the Enter reach the program; were they late?
        ASSERT_TRUE(wait_until([&] { return read_key_log(program.output_now()).keys_since(typed_from).size() >= 2; },
                               std::chrono::seconds(60), std::chrono::milliseconds(20)));
        const std::vector<PrintedKey> keys = read_key_log(program.output_now()).keys_since(typed_from);
        const std::int64_t last = std::max(keys[0].at, keys[1].at);
        std::printf("key timing: typed ahead at 100 ms, keys %lld and %lld ms after the dialog came on screen\n",
                    static_cast<long long>(keys[0].at - *shown), static_cast<long long>(keys[1].at - *shown));
        if (parks() != parks_before) ++saved;
        if (last >= *shown + 300) {
            ++held_back;
            screen.keys("Escape Escape", 100);
            continue;
        }
        // The badge shows for 2.5 s from when the program ignored the keys,
        // which on a busy machine may come a while after they were typed.
        const std::filesystem::path file = folder.shots() / ("typed" + std::to_string(run) + ".bmp");
        Bmp typed = screen.capture(file);
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
             badge_pixels(typed) <= 1000 && std::chrono::steady_clock::now() < end;)
            typed = screen.capture(file);
        EXPECT_GT(badge_pixels(typed), 1000) << "no notice after the keys typed ahead";
        EXPECT_EQ(parks(), parks_before) << "saved with keys typed ahead";
        screen.key("Escape");
        const Bmp closed = screen.capture_settled(folder.shots() / ("closed" + std::to_string(run) + ".bmp"), &typed);
        EXPECT_EQ(badge_pixels(closed), 0) << "the dialog did not close";
    }
    program.close_window();
    const Outcome run = program.wait();
    EXPECT_EQ(run.exit_code, 0) << run.output;
    std::printf("key timing: typed ahead at 100 ms: %d runs, %d saved, %d with keys dated 300 ms or more after the "
                "dialog came on screen\n",
                runs, saved, held_back);
    EXPECT_EQ(saved, 0);
    if (held_back == runs) GTEST_SKIP() << "the machine held every run's keys back past 300 ms after the dialog showed";
    if (held_back > 0) std::printf("key timing: %d of %d runs' keys held back by the machine\n", held_back, runs);
}

}  // namespace
}  // namespace pomi::e2e
