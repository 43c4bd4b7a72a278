// The real program at 1280 × 640 with the clock banner, in every theme, the
// real pointer resting on the second row of the parked cars: a car entered
// from the keypad, the same car settled, then the newest car of the day
// settled, each with real keys. The row under the pointer stays where it
// was, and a click there opens the car that was under it, which Enter then
// settles. The screenshots are for a look (POMI_E2E_SHOTS=<folder> keeps them).
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/src/clock.h"
#include "store/store.h"
#include "tests/e2e/e2e_harness.h"
#include "tests/e2e/key_log.h"
#include "tests/e2e/screen_pointer.h"
#include "tests/e2e/x_screen.h"
#include "tests/support/store_access.h"

namespace pomi::e2e {
namespace {

constexpr int kRowHeight = 54;  // a row of the parked cars

// Twenty cars of the last minutes, 4100 the newest, more than the table shows; the
// newest audit row lies in the future, so the program starts with the banner
// "PC 시계가 뒤로 갔어요".
void park_twenty_cars_with_the_clock_back(const std::filesystem::path& data) {
    Result<Store> store = Store::open(data);
    ASSERT_TRUE(store) << store.error().text();
    const StoreRow first = store->stores(false).at(0);
    const std::int64_t now = clock::wall_seconds();
    for (int i = 0; i < 20; ++i) {
        const std::string in_at = format_local(now - 60 - 10 * i, "%Y-%m-%d %H:%M:%S");
        ASSERT_TRUE(store->insert_entry(std::to_string(4100 + i), "", first, "", in_at));
    }
    ASSERT_TRUE(test::store_db(*store).run("UPDATE audit SET at='2099-12-31 23:59:59' WHERE id=(SELECT max(id) FROM audit)"));
}

// The second row of the parked cars on a screenshot of the home screen, down
// the empty column at `x`: the rows' fills alternate, and the first run of
// one colour exactly a row high is the second row (the first row's run takes
// in the header above it). Its top, or -1.
int second_row_top(const Bmp& shot, int x) {
    for (int y = 0; y < shot.height();) {
        int end = y;
        while (end < shot.height() && shot.rgb(x, end) == shot.rgb(x, y)) ++end;
        if (end - y == kRowHeight) return y;
        y = end;
    }
    return -1;
}

// The cells of the car's number, its ticket and its store, in the row from `top`.
bool same_row_shown(const Bmp& a, const Bmp& b, int top) {
    for (int y = top; y < top + kRowHeight; ++y)
        for (int x = 30; x < 360; ++x)
            if (a.rgb(x, y) != b.rgb(x, y)) return false;
    return true;
}

TEST(RowsInPlaceE2E, ACarEnteredAndSettledFromTheKeypadMovesNoRowUnderTheRealPointer) {
    for (const char* theme : {"C", "B", "A"}) {
        SCOPED_TRACE(std::string("theme ") + theme);
        const std::string t(theme);
        PomiFolder folder;
        ASSERT_NO_FATAL_FAILURE(park_twenty_cars_with_the_clock_back(folder.data()));
        const std::string display = sized_display(1280, 640);
        const Screen screen(display);
        screen.pointer_away();
        Process program = folder.start({.script = "theme:" + t + "|wait:5|shot:up", .display = display});
        ASSERT_TRUE(folder.wait_for(folder.shots() / "up.bmp")) << "the program did not start";
        const Bmp home = screen.capture_settled(folder.shots() / ("home_" + t + ".bmp"));
        constexpr int kEmptyColumn = 400;  // "위치": no car has a place
        const int top = second_row_top(home, kEmptyColumn);
        ASSERT_GT(top, 0) << screen_outline(home);
        const int spot_y = top + kRowHeight / 2;

        // The pointer rests on 4101, the second row; keys go to the window under it.
        const Bmp resting = screen.point_at(kEmptyColumn, spot_y, folder.shots() / ("rows_resting_" + t + ".bmp"));
        const auto dialog_keys = [&](const std::string& number, const std::string& then) {
            const std::size_t seen = dialogs_printed(program);
            screen.keys(number + " Return", 60);
            const std::optional<std::int64_t> shown = wait_for_dialog(program, seen);
            ASSERT_TRUE(shown) << "no dialog for " << number << "\n" << program.output_now();
            sleep_until_mono(*shown + 500);  // its keys count from 300 ms after it showed
            screen.keys(then, 100);
        };
        const auto status = [&](const std::string& last4) {
            const auto rows = query(folder.database(), "SELECT status FROM parks WHERE last4='" + last4 + "' ORDER BY id DESC");
            return rows.empty() ? std::string() : rows[0][0];
        };
        const struct {
            std::string what;
            std::string number;
            std::string keys;
            std::string last4;
            std::string status;
        } steps[] = {
            {"entered", "6 5 3 6", "1 Return", "6536", "in"},
            {"6536_settled", "6 5 3 6", "Return", "6536", "out"},
            {"newest_settled", "4 1 0 0", "Return", "4100", "out"},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.what);
            ASSERT_NO_FATAL_FAILURE(dialog_keys(step.number, step.keys));
            ASSERT_TRUE(wait_until([&] { return status(step.last4) == step.status; }));
            const Bmp after = screen.capture_settled(folder.shots() / ("rows_" + step.what + "_" + t + ".bmp"), &resting);
            EXPECT_TRUE(same_row_shown(resting, after, top)) << "the row under the pointer moved";
        }

        // A click where the pointer rests opens 4101, and Enter settles it.
        const std::size_t seen = dialogs_printed(program);
        screen.press_release();
        const std::optional<std::int64_t> shown = wait_for_dialog(program, seen);
        ASSERT_TRUE(shown) << "no dialog after the click";
        sleep_until_mono(*shown + 500);
        screen.key("Return");
        ASSERT_TRUE(wait_until([&] { return query(folder.database(), "SELECT count(*) FROM parks WHERE status='out'")[0][0] == "3"; }));
        EXPECT_EQ(query(folder.database(), "SELECT last4 FROM parks WHERE status='out' ORDER BY id"),
                  (std::vector<std::vector<std::string>>{{"4100"}, {"4101"}, {"6536"}}));
        program.close_window();
        const Outcome run = program.wait();
        EXPECT_EQ(run.exit_code, 0) << run.output;
    }
}

}  // namespace
}  // namespace pomi::e2e
