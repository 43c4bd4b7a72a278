// The Windows program under Wine and Xvfb (run by scripts/windows test, which
// sets POMI_WINDOWS_EXE and the Wine prefix; skipped otherwise): a copy in a
// Korean-named folder draws its home screen with Hangul in every theme, an
// entry's ticket and an exit's receipt reach a pseudo-terminal behind COM1, and
// a second copy is refused with the Korean message box.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "printout/car_layouts.h"
#include "printout/escpos.h"
#include "store/store.h"
#include "tests/e2e/e2e_harness.h"
#include "tests/e2e/printer_pty.h"
#include "tests/e2e/receipt_check.h"
#include "tests/e2e/screen_pointer.h"
#include "tests/e2e/warning_box.h"
#include "tests/e2e/wine_program.h"
#include "tests/e2e/x_screen.h"

namespace pomi::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Points the Wine prefix's COM1 at `device`: the ports setting Wine makes the
// link from again when its server starts anew, then the link itself. In that
// order: setting it may start a new server, whose device manager makes the
// links from the setting it finds then (COM1 on /dev/ttyS0 before it is set).
void link_com1(const std::string& device) {
    const char* prefix = std::getenv("WINEPREFIX");
    ASSERT_NE(prefix, nullptr);
    const std::string set_port = std::string("\"") + POMI_WINE_RUN +
                                 "\" reg add 'HKLM\\Software\\Wine\\Ports' /v COM1 /d '" + device +
                                 "' /f >/dev/null 2>&1";
    ASSERT_EQ(std::system(set_port.c_str()), 0) << set_port;
    const fs::path link = fs::path(prefix) / "dosdevices" / "com1";
    std::error_code ignored;
    fs::remove(link, ignored);
    fs::create_symlink(device, link);
}

// Text drawn with the font's grey edges gives many shades, an empty window few.
std::size_t distinct_shades(const Bmp& shot) {
    std::set<std::uint32_t> shades;
    for (int y = 0; y < shot.height(); y += 3) {
        for (int x = 0; x < shot.width(); x += 3) shades.insert(shot.rgb(x, y));
    }
    return shades.size();
}

// Whether the top bar's clock stands clear of the theme buttons at its left: in the
// bar's right part, from the right, the clock's ink, a gap of the bar's colour at
// least 12 pixels wide, then more ink (the buttons and their caption).
bool clock_clear_of_theme_buttons(const Bmp& shot) {
    const std::uint32_t bar = shot.rgb(shot.width() / 2, 30);
    const auto ink = [&](int x) {
        for (int y = 20; y <= 50; ++y)
            if (shot.rgb(x, y) != bar) return true;
        return false;
    };
    int groups = 0;
    int blank = 12;
    for (int x = shot.width() - 4; x > shot.width() * 55 / 100; --x) {
        if (!ink(x)) {
            ++blank;
            continue;
        }
        if (blank >= 12) ++groups;
        blank = 0;
    }
    return groups >= 2;
}

class WineE2E : public ::testing::Test {
protected:
    void SetUp() override {
        exe_ = windows_exe();
        if (!exe_) GTEST_SKIP() << "POMI_WINDOWS_EXE is not set (scripts/windows test sets it)";
    }
    std::optional<fs::path> exe_;
};

TEST_F(WineE2E, StartsInAnEmptyKoreanFolderAndDrawsHomeInEveryTheme) {
    PomiFolder folder(*exe_, wine_runner());
    ASSERT_FALSE(fs::exists(folder.data()));
    const Outcome run = folder.run(
        "wait:10|shot:home-b|theme:A|wait:5|shot:home-a|theme:C|wait:5|shot:home-c|theme:B|wait:5|quit", kWineLimit);
    ASSERT_FALSE(run.timed_out) << run.output;
    ASSERT_EQ(run.exit_code, 0) << run;
    EXPECT_TRUE(fs::exists(folder.database()));

    std::set<std::uint32_t> backgrounds;
    for (const char* name : {"home-a", "home-b", "home-c"}) {
        const Bmp shot = read_bmp(folder.shots() / (std::string(name) + ".bmp"));
        // Without a window manager Wine keeps the window at its first size.
        ASSERT_GE(shot.width(), 1280) << name;
        ASSERT_GE(shot.height(), 720) << name;
        backgrounds.insert(shot.rgb(shot.width() / 2, shot.height() - 4));
        EXPECT_GT(distinct_shades(shot), 40u) << name;
        EXPECT_TRUE(clock_clear_of_theme_buttons(shot)) << name;
    }
    EXPECT_EQ(backgrounds.size(), 3u) << "each theme has its own background";
}

// An old PC's driver offers OpenGL 2.1 only: the window still starts and draws.
TEST_F(WineE2E, DrawsHomeWithOnlyOpenGl21) {
    PomiFolder folder(*exe_, wine_runner());
    Launch launch{.script = "wait:10|shot:home-gl21|quit", .env = {{"MESA_GL_VERSION_OVERRIDE", "2.1"}}};
    const Outcome run = folder.start(launch).wait(kWineLimit);
    ASSERT_FALSE(run.timed_out) << run.output;
    ASSERT_EQ(run.exit_code, 0) << run;
    const Bmp shot = read_bmp(folder.shots() / "home-gl21.bmp");
    ASSERT_GE(shot.width(), 1280);
    EXPECT_GT(distinct_shades(shot), 40u);
}

TEST_F(WineE2E, EntryTicketAndExitReceiptReachTheSerialPortBehindCom1) {
    PrinterPty port;
    ASSERT_FALSE(port.device().empty());
    link_com1(port.device());
    PomiFolder folder(*exe_, wine_runner());
    ASSERT_EQ(folder.run("quit", kWineLimit).exit_code, 0);
    {
        Result<Store> store = Store::open(folder.data());
        ASSERT_TRUE(store) << store.error().text();
        ASSERT_TRUE(store->set_setting("print_ticket", "1"));
        ASSERT_TRUE(store->set_setting("port", "COM1"));
        ASSERT_TRUE(store->set_setting("head", "포미 빌딩 주차장"));
    }

    // The entry: four digits, Enter, the first store, Enter; the ticket goes out.
    const Outcome entered = folder.run("type:1234|key:Enter|waitfor:dialog|key:1|key:Enter|waitfor:idle|quit", kWineLimit);
    ASSERT_FALSE(entered.timed_out) << entered.output;
    ASSERT_EQ(entered.exit_code, 0) << entered;
    std::optional<Park> car;
    {
        Result<Store> store = Store::open(folder.data());
        ASSERT_TRUE(store) << store.error().text();
        car = store->park_by_id(1);
    }
    ASSERT_TRUE(car);
    const Result<std::string> ticket = render_escpos(layout_entry_ticket(*car, ShopTexts{"포미 빌딩 주차장", ""}));
    ASSERT_TRUE(ticket);
    EXPECT_EQ(port.read(ticket->size(), 5000ms), *ticket) << entered;

    // The exit at 1280 × 720, with its receipt.
    restart_wine_server();
    Process program = exit_with_receipt_by_click(folder, sized_display(1280, 720));
    const std::string receipt = port.read_printout();
    program.close_window();
    program.wait(30s);
    restart_wine_server();
    ASSERT_EQ(park_status(folder, 1), "out");

    expect_receipt_of_record(folder.data(), 1, receipt);
}

TEST_F(WineE2E, ASecondCopyIsRefusedWithTheKoreanBox) {
    PomiFolder folder(*exe_, wine_runner());
    Process first = folder.start({.script = "shot:up"});
    ASSERT_TRUE(folder.wait_for(folder.shots() / "up.bmp", kWineLimit)) << "the first copy did not start";
    Process copy = folder.start({});
    const std::optional<Box> box = wait_for_box(display(), 120s, 1280);
    ASSERT_TRUE(box.has_value()) << "no warning box appeared";
    // Kept as warning-box.bmp beside the program's shots: its Korean text must be
    // readable, ink unlike the corner's colour in the top half, where the text stands.
    const auto text_ink = [](const Bmp& shot) {
        int ink = 0;
        for (int y = 0; y < shot.height() / 2; ++y)
            for (int x = 0; x < shot.width(); ++x) ink += shot.rgb(x, y) != shot.rgb(2, 2);
        return ink;
    };
    const Bmp shot = capture_box_once(display(), *box, folder.path() / "warning-box.png",
                                      folder.shots() / "warning-box.bmp",
                                      [&](const Bmp& seen) { return text_ink(seen) > 300; });
    ASSERT_EQ(shot.width(), box->width);
    EXPECT_GT(text_ink(shot), 300);

    // Return sent to the box's window presses its OK button, and the second copy
    // ends. On a busy machine a key can go by before the box takes it: sent again then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::system(("DISPLAY=" + display() + " sh -c 'for id in $(xdotool search --name \"^포미 주차$\"); do "
                     "xdotool key --window $id Return; done' >/dev/null 2>&1").c_str());
        if (wait_until([&] { return !copy.running(); }, 20s)) break;
    }
    const Outcome run = copy.wait(60s);
    EXPECT_FALSE(run.timed_out) << "the box did not close";
    EXPECT_TRUE(first.running()) << "the first copy must keep running";
}

}  // namespace
}  // namespace pomi::e2e
