// The entry road in the real program: keys typed by the test script enter a
// car, and with tickets switched on the ticket's bytes reach a serial port.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "printout/car_layouts.h"
#include "printout/escpos.h"
#include "store/store.h"
#include "tests/e2e/e2e_harness.h"
#include "tests/e2e/printer_pty.h"
#include "tests/e2e/settings.h"

namespace pomi::e2e {
namespace {

using namespace std::chrono_literals;

// The keys of one entry: four digits, Enter, a look at the dialog, the first store, Enter.
constexpr const char* kEnterFirstStore = "type:1234|key:Enter|waitfor:dialog|key:1|key:Enter";

TEST(EntryRoadE2E, KeysEnterOneCarWithTheFirstStoreAndShowItsToast) {
    PomiFolder folder;
    const Outcome run = folder.run(std::string(kEnterFirstStore) + "|wait:10|shot:entered|quit");
    ASSERT_FALSE(run.timed_out) << run.output;
    ASSERT_EQ(run.exit_code, 0) << run.output;

    const auto first = query(folder.database(), "SELECT id, name FROM stores WHERE active=1 ORDER BY sort, id LIMIT 1");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(query(folder.database(), "SELECT id, last4, status, store_id, store_name FROM parks"),
              (std::vector<std::vector<std::string>>{{"1", "1234", "in", first[0][0], first[0][1]}}));
    EXPECT_EQ(query(folder.database(), "SELECT park_id FROM audit WHERE what='입차'"),
              (std::vector<std::vector<std::string>>{{"1"}}));

    // The information toast at the bottom left, filled with the theme's text colour.
    const Bmp shot = read_bmp(folder.shots() / "entered.bmp");
    ASSERT_EQ(shot.height(), kScreenHeight);
    EXPECT_EQ(shot.rgb(40, kScreenHeight - 30), 0x15191Eu);
}

TEST(EntryRoadE2E, TicketBytesReachTheSerialPortAndReadAsTheTicket) {
    PrinterPty port;
    ASSERT_FALSE(port.device().empty());
    PomiFolder folder;
    Settings settings = printer_settings(port.device());
    settings.emplace_back("print_ticket", "1");
    ASSERT_NO_FATAL_FAILURE(write_settings(folder.data(), settings));
    const Outcome run = folder.run(std::string(kEnterFirstStore) + "|waitfor:idle|quit");
    ASSERT_FALSE(run.timed_out) << run.output;
    ASSERT_EQ(run.exit_code, 0) << run.output;

    Result<Store> store = Store::open(folder.data());
    ASSERT_TRUE(store) << store.error().text();
    const std::optional<Park> car = store->park_by_id(1);
    ASSERT_TRUE(car);
    const Printout ticket = layout_entry_ticket(*car, ShopTexts{"포미 빌딩 주차장", ""});
    const Result<std::string> expected = render_escpos(ticket);
    ASSERT_TRUE(expected);

    const std::string bytes = port.read(expected->size(), 5000ms);
    EXPECT_EQ(bytes, *expected);
    // Read as CP949, the bytes hold every line of the ticket in order.
    const std::string text = from_cp949(bytes);
    std::size_t at = 0;
    for (const PrintLine& line : ticket) {
        if (line.text.empty()) continue;
        const std::size_t found = text.find(line.text, at);
        ASSERT_NE(found, std::string::npos) << line.text;
        at = found + line.text.size();
    }
}

}  // namespace
}  // namespace pomi::e2e
