// The exit road in the real program: a car parked two hours earlier is
// settled from the keyboard, and settled with a discount and a receipt by
// real clicks at 1280 × 720, the receipt reaching a pseudo-terminal printer.
#include "tests/e2e/e2e_harness.h"
#include "tests/e2e/printer_pty.h"
#include "tests/e2e/settings.h"
#include "tests/e2e/receipt_check.h"
#include "tests/e2e/screen_pointer.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "core/src/clock.h"
#include "core/src/fee.h"
#include "core/src/plate.h"
#include "printout/car_layouts.h"
#include "store/store.h"

namespace pomi::e2e {
namespace {

using namespace std::chrono_literals;

// Runs statements on the database while the program is not running.
void exec(const std::filesystem::path& database, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error != nullptr ? error : "") << "\n" << sql;
    sqlite3_free(error);
    sqlite3_close(db);
}

struct Point {
    int x = 0;
    int y = 0;
};

// Where the exit dialog's buttons are on a screenshot. The confirm button is
// the widest run of one strong colour with the dialog's bright surface at both
// ends (the screens behind an open dialog are dimmed, never bright); the receipt
// button is at its left. The first discount chip sits above the footer, at the
// left edge of "닫기".
struct ExitButtons {
    Point confirm;
    Point receipt;
    Point first_discount;
};

std::optional<ExitButtons> find_exit_buttons(const Bmp& shot) {
    // Without a dialog nothing is dimmed, and the keypad's confirm key is all there is.
    const std::optional<ButtonRun> run = find_dialog_primary_button(shot);
    if (!run) return std::nullopt;
    const int best = run->width, best_x0 = run->left, mid_x = run->mid_x(), mid_y = run->mid_y(), top = run->top;

    ExitButtons found;
    found.confirm = {mid_x, mid_y};
    // 170 wide with a gap of about 10 at the left of the 260 wide confirm button.
    found.receipt = {best_x0 - best * 37 / 100, mid_y};

    // The dialog's left edge, its surface, then the first thing on it: "닫기".
    int left = 0;
    while (left < best_x0 && !bright(shot.rgb(left, mid_y))) ++left;
    const std::uint32_t surface = shot.rgb(left + 6, mid_y);
    int close = left + 6;
    while (close < best_x0 && shot.rgb(close, mid_y) == surface) ++close;
    const int probe = close + 6;
    const std::uint32_t control = shot.rgb(probe, mid_y);
    // Up from the footer: the first stretch filled like "닫기" is the first discount chip.
    int y = top - 4;
    while (y > 0 && shot.rgb(probe, y) == surface) --y;  // the gap above the footer
    while (y > 0 && shot.rgb(probe, y) != control) --y;  // the time row
    const int chip_bottom = y;
    while (y > 0 && shot.rgb(probe, y) == control) --y;
    if (chip_bottom - y < 20) return std::nullopt;
    found.first_discount = {close + 24, (y + chip_bottom) / 2};
    return found;
}

class ExitE2E : public ::testing::Test {
protected:
    // A first start creates the database; then a car of 공예관 is written in,
    // two hours before now (at midnight at the latest, so that the exit falls
    // on its entry date).
    void SetUp() override {
        const Outcome first = folder_.run("quit");
        ASSERT_EQ(first.exit_code, 0) << first.output;
        const std::int64_t now = clock::wall_seconds();
        const std::string today = format_local(now, "%Y-%m-%d");
        in_at_ = format_local(now - 7200, "%Y-%m-%d %H:%M:%S");
        if (!in_at_.starts_with(today)) in_at_ = today + " 00:00:00";
        exec(folder_.database(),
             "INSERT INTO parks(last4, plate, status, store_id_in, store_id, store_name, in_at, biz_in, created_at) "
             "VALUES('4821', '4821', 'in', 1, 1, '공예관', '" + in_at_ + "', '" + today + "', '" + in_at_ + "')");
    }

    std::string column(const std::string& name) {
        const auto rows = query(folder_.database(), "SELECT " + name + " FROM parks WHERE last4='4821'");
        return rows.empty() ? std::string() : rows[0][0];
    }

    // The stored exit as the program's own fee rules price it, and its audit rows.
    void expect_settled_by_the_fee_rules(const std::vector<AppliedDiscount>& discounts,
                                         const std::vector<std::vector<std::string>>& audit) {
        EXPECT_EQ(column("status"), "out");
        EXPECT_EQ(column("out_manual"), "0");
        const std::int64_t minutes = std::stoll(column("park_min"));
        EXPECT_GE(minutes, 0);
        EXPECT_LE(minutes, 121);
        const FeeResult fee = compute_fee(default_stores()[0], minutes, discounts);
        EXPECT_EQ(column("fee_before"), std::to_string(fee.fee_before));
        EXPECT_EQ(column("fee_after"), std::to_string(fee.fee_after));
        EXPECT_EQ(column("biz_out"), column("biz_in"));
        EXPECT_EQ(query(folder_.database(),
                        "SELECT who, what FROM audit WHERE park_id=(SELECT id FROM parks WHERE last4='4821') "
                        "ORDER BY id"),
                  audit);
    }

    PomiFolder folder_;
    std::string in_at_;
};

TEST_F(ExitE2E, EnterTwiceSettlesTheParkedCar) {
    const Outcome run = folder_.run("type:4821|key:Enter|waitfor:dialog|shot:exit|key:Enter|shot:done|quit");
    ASSERT_FALSE(run.timed_out) << run.output;
    ASSERT_EQ(run.exit_code, 0) << run.output;
    expect_settled_by_the_fee_rules({}, {{"근무자", "출차"}});
}

TEST_F(ExitE2E, ClicksApplyADiscountAndSettleWithAReceiptOnTheSerialPort) {
    PrinterPty port;
    ASSERT_FALSE(port.device().empty());
    ASSERT_NO_FATAL_FAILURE(write_settings(folder_.data(), printer_settings(port.device())));
    const Screen screen(sized_display(1280, 720));
    screen.pointer_away();
    Process program = folder_.start({.script = "type:4821|key:Enter", .display = sized_display(1280, 720)});
    std::filesystem::create_directories(folder_.shots());

    // The exit dialog as it comes up.
    std::optional<ExitButtons> buttons;
    wait_until([&] {
        return (buttons = find_exit_buttons(screen.capture(folder_.shots() / "exit.bmp"))).has_value() ||
               !program.running();
    });
    if (!buttons) {
        // What the program said, or how it ended, tells why no dialog came.
        const bool was_running = program.running();
        const Bmp last = screen.capture(folder_.shots() / "exit.bmp");
        const std::optional<ButtonRun> primary = find_dialog_primary_button(last);
        const std::string windows = screen.windows();
        program.close_window();
        const Outcome ended = program.wait(std::chrono::seconds(30));
        FAIL() << "no exit dialog on the screen; the program " << (was_running ? "still ran" : "had ended")
               << ", exit code " << ended.exit_code << "; the last screen (" << last.width() << " × "
               << last.height() << ") "
               << (primary ? "has a primary button " + std::to_string(primary->width) + " wide at (" +
                                 std::to_string(primary->left) + ", " + std::to_string(primary->top) +
                                 ") but no discount chip above its footer"
                           : std::string("has no dialog's primary button"))
               << ":\n"
               << screen_outline(last) << "the windows on the screen:\n"
               << windows << ended;
    }

    // The store's full discount "업무협의 (전액)", the first chip of the discount row.
    const Bmp before = screen.capture(folder_.shots() / "before-discount.bmp");
    screen.click(buttons->first_discount.x, buttons->first_discount.y);
    buttons = find_exit_buttons(screen.capture_settled(folder_.shots() / "discount.bmp", &before));
    ASSERT_TRUE(buttons) << "the dialog went away";
    EXPECT_EQ(column("status"), "in");

    // "출차 + 영수증".
    screen.click(buttons->receipt.x, buttons->receipt.y);
    wait_until([&] { return column("status") == "out"; });
    const std::string bytes = port.read_printout();
    program.close_window();
    const Outcome run = program.wait();
    ASSERT_FALSE(run.timed_out) << run.output;
    EXPECT_EQ(run.exit_code, 0) << run.output;

    const std::vector<AppliedDiscount> discount{{"업무협의", true, 0}};
    expect_settled_by_the_fee_rules(discount, {{"근무자", "출차"}, {"근무자", "전액 할인"}});
    EXPECT_EQ(column("fee_after"), "0");
    EXPECT_EQ(column("full_discount"), "1");

    const std::string text = expect_receipt_of_record(folder_.data(), 1, bytes);
    EXPECT_NE(text.find("업무협의"), std::string::npos);
}

}  // namespace
}  // namespace pomi::e2e
