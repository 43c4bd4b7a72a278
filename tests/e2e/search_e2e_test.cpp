// The search screen in the real program: cars entered and settled by the test
// script are found by `search`, shown in each theme at 1280 × 720, `record`
// opens the first result's history, and a click on its reprint button sends
// the receipt marked as reissued to a pseudo-terminal printer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "printout/car_layouts.h"
#include "store/store.h"
#include "tests/e2e/e2e_harness.h"
#include "tests/e2e/printer_pty.h"
#include "tests/e2e/settings.h"
#include "tests/e2e/screen_pointer.h"

namespace pomi::e2e {
namespace {

using namespace std::chrono_literals;

// Enters 5612 and 4821 with the first store, then settles 4821 without a receipt.
constexpr const char* kEnterAndSettle =
    "type:5612|key:Enter|wait:10|waitfor:dialog|key:1|key:Enter|wait:10|"
    "type:4821|key:Enter|wait:10|waitfor:dialog|key:1|key:Enter|wait:10|"
    "type:4821|key:Enter|wait:15|waitfor:dialog|key:Enter|wait:10|";

TEST(SearchE2E, SearchShowsTheDayInEachThemeAndAReprintReachesThePrinter) {
    PomiFolder folder;
    ASSERT_EQ(folder.run("quit").exit_code, 0);
    PrinterPty port;
    ASSERT_FALSE(port.device().empty());
    ASSERT_NO_FATAL_FAILURE(write_settings(folder.data(), printer_settings(port.device())));
    const std::string display = sized_display(1280, 720);
    const Screen screen(display);
    screen.pointer_away();
    Process program = folder.start(
        {.script = std::string(kEnterAndSettle) +
                   "search|wait:10|shot:search_B|theme:C|shot:search_C|theme:A|shot:search_A|theme:B|wait:10|record",
         .display = display});

    // The history of the settled car, the newest entry, with its reprint button.
    const std::filesystem::path seen = folder.shots() / "record.bmp";
    std::optional<ButtonRun> reprint;
    wait_until([&] {
        if (std::filesystem::exists(folder.shots() / "search_A.bmp"))
            reprint = find_dialog_primary_button(screen.capture(seen));
        return reprint.has_value();
    });
    ASSERT_TRUE(reprint) << "no record-history dialog on the screen";
    // Clicked where the button is once the screen holds still: the first
    // picture of the dialog can come while it is still being laid out.
    reprint = find_dialog_primary_button(screen.capture_settled(seen));
    ASSERT_TRUE(reprint) << "the record-history dialog left the screen";
    screen.click(reprint->mid_x(), reprint->mid_y());
    const std::string bytes = port.read_printout();
    program.close_window();
    const Outcome run = program.wait();
    ASSERT_FALSE(run.timed_out) << run.output;
    EXPECT_EQ(run.exit_code, 0) << run.output;

    // Both cars are in the database as the script left them.
    EXPECT_EQ(query(folder.database(), "SELECT last4, status FROM parks ORDER BY id"),
              (std::vector<std::vector<std::string>>{{"5612", "in"}, {"4821", "out"}}));
    EXPECT_EQ(query(folder.database(), "SELECT who, edited FROM audit JOIN parks ON parks.id=audit.park_id "
                                       "WHERE what='영수증 재발행'"),
              (std::vector<std::vector<std::string>>{{"근무자", "0"}}));

    // Read as CP949 the bytes are the receipt of the settled car with its reprint mark.
    Result<Store> store = Store::open(folder.data());
    ASSERT_TRUE(store) << store.error().text();
    const std::optional<Park> car = store->park_by_id(2);
    ASSERT_TRUE(car);
    const std::string text = from_cp949(bytes);
    ASSERT_FALSE(text.empty()) << bytes.size() << " bytes";
    EXPECT_NE(text.find("영 수 증 (재발행)"), std::string::npos) << text;
    std::size_t at = 0;
    for (const PrintLine& line : layout_receipt(*car, ShopTexts{"포미 빌딩 주차장", ""}, true)) {
        if (line.text.empty() || line.text.starts_with("발행")) continue;
        const std::size_t found = text.find(line.text, at);
        ASSERT_NE(found, std::string::npos) << line.text;
        at = found + line.text.size();
    }

    // The search screen in each theme (POMI_E2E_SHOTS keeps them for a look).
    for (const char* theme : {"B", "C", "A"}) {
        const Bmp shot = read_bmp(folder.shots() / ("search_" + std::string(theme) + ".bmp"));
        EXPECT_EQ(shot.width(), 1280) << theme;
        EXPECT_EQ(shot.height(), 720) << theme;
    }
}

}  // namespace
}  // namespace pomi::e2e
