// The home screen through whole frames of the program (App::update in the
// headless harness, real fonts): keyboard and on-screen keys fill the keypad,
// and at the smallest window nothing of the bar, the keypad or the table's
// usual texts overlaps or is cut.
#include <gtest/gtest.h>

#include "app/panels.h"
#include "tests/support/store_access.h"
#include "ui/fonts.h"
#include "ui/widgets.h"
#include "app/dialog_context.h"
#include "desk/desk_state.h"
#include "desk/parked_filter.h"
#include "desk/register_desk.h"
#include "desk/top_bar.h"
#include "tests/ui/plain_context.h"
#include "tests/support/app_harness.h"
#include "tests/support/table_rows.h"

#include <functional>
#include <map>
#include <utility>

namespace pomi {
namespace {

using testing::AppHarness;
using testing::HarnessOptions;
using testing::WidgetFinder;

class HomeFrameTest : public ::testing::Test {
protected:
    explicit HomeFrameTest(ImVec2 size = ImVec2(1600, 900)) : harness_(HarnessOptions{.window_size = size}) {
        register_desk(harness_.registry);
        frame();
    }
    void frame() {
        finder_.clear();
        harness_.frame();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    void click(const std::string& label) {
        ASSERT_TRUE(finder_.has(label)) << label;
        harness_.click(finder_.centre(label));
    }
    App& app() { return harness_.app(); }

    WidgetFinder finder_;
    AppHarness harness_;
};

TEST_F(HomeFrameTest, KeyboardAndOnScreenKeysFillTheKeypad) {
    harness_.type("12345");
    frame();
    EXPECT_EQ(desk_state(app()).keypad.number, "2345");  // a fifth digit drops the oldest
    harness_.press(Key::Backspace);
    frame();
    EXPECT_EQ(desk_state(app()).keypad.number, "234");
    harness_.press(Key::Enter);
    frame();
    EXPECT_EQ(desk_state(app()).keypad.hint, "4자리를 다 치고 확인을 누르세요");
    EXPECT_FALSE(app().ui.dialog.has_value());
    harness_.press(Key::Escape);
    frame();
    EXPECT_EQ(desk_state(app()).keypad.number, "");
    EXPECT_EQ(desk_state(app()).keypad.hint, "끝 4자리 → 확인(Enter)");

    for (const char* key : {"9", "8", "←", "7"}) click(key);
    EXPECT_EQ(desk_state(app()).keypad.number, "97");
    click("확인");
    EXPECT_EQ(desk_state(app()).keypad.hint, "4자리를 다 치고 확인을 누르세요");
    click("지움");
    EXPECT_EQ(desk_state(app()).keypad.number, "");
    EXPECT_EQ(desk_state(app()).keypad.hint, "끝 4자리 → 확인(Enter)");
}

class SmallWindowTest : public HomeFrameTest {
protected:
    SmallWindowTest() : HomeFrameTest(ImVec2(1280, 720)) {}
};

TEST_F(SmallWindowTest, BarAndKeypadFitWithBannerReminderAndUpdate) {
    Store& store = app().store;
    const StoreRow shop = app().lists.stores.front();
    for (const char* last4 : {"1111", "2222"}) {
        const Result<std::int64_t> id = store.insert_entry(last4, "", shop, "", "2026-12-10 09:00:00");
        ASSERT_TRUE(id);
        ASSERT_TRUE(test::store_db(store).run("UPDATE parks SET status='handover' WHERE id=?1", {sql::Value(*id)}));
    }
    app().refresh_lists();
    app().ui.banner = "PC 시계가 뒤로 갔어요 — 마지막 기록 2026-12-11 10:00, 지금 2026-12-11 09:00. 시계를 확인하세요.";
    app().update_state.update_offer = UpdateOffer{"0.10.0", "", {}};
    frame();
    frame();

    // Top bar: screen buttons, then the theme choice and the update button, left to right.
    const std::string update = update_button_label("0.10.0");
    ASSERT_TRUE(finder_.has(update));
    EXPECT_LT(finder_.rect("관리자").Max.x, finder_.rect("영수증").Min.x);
    EXPECT_LT(finder_.rect("영수증").Max.x, finder_.rect("표지판").Min.x);
    EXPECT_LT(finder_.rect("관제판").Max.x, finder_.rect(update).Min.x);
    EXPECT_LE(finder_.rect(update).Max.x, 1280.0f);

    // Keypad: every key, the confirm key and the reminder inside the window.
    const ImRect reminder = finder_.rect("보안실 처리 기다림 2대 — 입력");
    EXPECT_GT(reminder.Min.y, finder_.rect("확인").Max.y);
    EXPECT_LE(reminder.Max.y, 720.0f);
    EXPECT_GT(finder_.rect("7").Min.y, 6.0f + 64.0f + 6.0f);
    EXPECT_GE(finder_.rect("7").GetHeight(), 48.0f);
}

TEST_F(SmallWindowTest, TableColumnsHoldAFullPlateAnEarlierDayAndTheFee) {
    const StoreRow shop = app().lists.stores.front();
    ASSERT_TRUE(app().store.insert_entry("1357", "서울12라1357", shop, "지하", "2026-12-10 23:50:00"));
    app().refresh_lists();
    frame();
    frame();

    const auto room = [&](const char* column) {
        const std::string label = std::string("column:") + column;
        EXPECT_TRUE(finder_.has(label)) << label;
        return finder_.rect(label).GetWidth();
    };
    constexpr float kGap = 8.0f;  // between the pieces of a cell
    EXPECT_GE(room("차량"), text_size("1357", 26, true).x + kGap + text_size("서울12라1357", 13, false).x);
    EXPECT_GE(room("티켓"), text_size("123456", 16, false).x);
    EXPECT_GE(room("매장"), 12.0f + kGap + text_size("외부주차", 17, true).x);
    EXPECT_GE(room("입차"), text_size("12-10 23:50", 18, false).x);
    EXPECT_GE(room("경과"), text_size("123시간 59분", 17, false).x);
    EXPECT_GE(room("지금 요금"), text_size("123,456원", 19, true).x + kGap + text_size("●고침", 12, false).x);
    EXPECT_LE(finder_.rect("column:지금 요금").Max.x, 1280.0f - 440.0f);
}

// The keys keep their size and place when cars start waiting for the
// security office, and the bar's buttons keep theirs as the minutes pass.
TEST_F(SmallWindowTest, KeysAndBarButtonsStayPutAsTheReminderAndTheClockChange) {
    frame();
    const char* keys[] = {"1", "7", "0", "확인", "영수증", "표지판", "관제판"};
    std::map<std::string, ImRect> first;
    for (const char* key : keys) first[key] = finder_.rect(key);
    EXPECT_GE(first["7"].GetHeight(), 64.0f);

    const StoreRow shop = app().lists.stores.front();
    const Result<std::int64_t> id = app().store.insert_entry("1111", "", shop, "", "2026-12-10 09:00:00");
    ASSERT_TRUE(id);
    ASSERT_TRUE(test::store_db(app().store).run("UPDATE parks SET status='handover' WHERE id=?1", {sql::Value(*id)}));
    app().refresh_lists();
    for (int step = 0; step < 12; ++step) {
        harness_.advance_seconds(37 * 60 + 7);  // 09:37, 10:14, ... 16:24: every digit in turn
        frame();
        frame();
        ASSERT_TRUE(finder_.has("보안실 처리 기다림 1대 — 입력"));
        for (const char* key : keys) {
            EXPECT_EQ(finder_.rect(key).Min.x, first[key].Min.x) << key << " " << step;
            EXPECT_EQ(finder_.rect(key).Min.y, first[key].Min.y) << key << " " << step;
            EXPECT_EQ(finder_.rect(key).GetHeight(), first[key].GetHeight()) << key << " " << step;
        }
    }
}

// On every theme's bar the waiting update and the chosen theme are filled in
// a colour apart from the bar's, with text apart from the fill.
TEST(TopBarLook, TheUpdateAndTheChosenThemeStandOutFromTheBar) {
    for (int theme = 0; theme < kThemeCount; ++theme) {
        const ThemePalette& p = theme_palette(theme);
        for (const ButtonLook& look : {update_button_look(p), theme_button_look(p, true)}) {
            ASSERT_TRUE(look.fill) << p.code;
            EXPECT_NE(*look.fill, p[Slot::bar]) << p.code;
            EXPECT_NE(look.text, *look.fill) << p.code;
        }
    }
}

// A full car park in the smallest booth window, with and without the clock
// banner. With no toast the table reaches down to the window's edge and ends
// on a row's edge; while a toast stands the strip takes its room below the
// table, which keeps at least 200 points; no row moves when it comes or goes.
class FullCarParkTest : public HomeFrameTest, public ::testing::WithParamInterface<bool> {
protected:
    FullCarParkTest() : HomeFrameTest(ImVec2(1280, GetParam() ? 640 : 720)) {
        apply_spacing(ImGui::GetStyle());  // the program's spacing: its banner and cards as tall as on screen
        const std::vector<StoreRow> stores = app().lists.stores;
        for (int i = 0; i < 78; ++i) {
            const StoreRow& shop = stores[static_cast<std::size_t>(i) % stores.size()];
            const char* when = i % 10 == 0 ? "2026-12-10 18:00:00" : "2026-12-11 08:00:00";  // some from yesterday
            EXPECT_TRUE(app().store.insert_entry(std::to_string(1000 + i), "", shop, "", when));
        }
        app().refresh_lists();
        if (GetParam())
            app().ui.banner = "PC 시계가 뒤로 갔어요 — 마지막 기록 2026-12-11 10:00, 지금 2026-12-11 09:00. 시계를 확인하세요.";
        frame();
        frame();
    }
    testing::TableRows rows() const { return testing::visible_table_rows(finder_, "##parked_", "parked:"); }
    // Where each row the table shows stands.
    std::map<std::string, float> row_tops() const {
        std::map<std::string, float> tops;
        const ImRect table = rows().table;
        for (const std::string& label : finder_.starting_with("parked:")) {
            const ImRect row = finder_.rect(label);
            if (row.Max.y > table.Min.y && row.Min.y < table.Max.y) tops[label] = row.Min.y;
        }
        return tops;
    }
    ImGuiWindow* table_window() const {
        for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
            if (window->Active && std::string_view(window->Name).find("##parked_") != std::string_view::npos)
                return window;
        return nullptr;
    }
    void scroll_table_to(float fraction) {
        if (ImGuiWindow* window = table_window()) ImGui::SetScrollY(window, window->ScrollMax.y * fraction);
        frame();
        frame();
    }
    // Scrolls the table to `distance` points short of its end.
    void scroll_table_short_of_end(float distance) {
        if (ImGuiWindow* window = table_window()) ImGui::SetScrollY(window, window->ScrollMax.y - distance);
        frame();
        frame();
    }
    // The row whose label covers `spot`.
    std::string row_at(ImVec2 spot) const {
        for (const auto& [label, top] : row_tops())
            if (finder_.rect(label).Contains(spot)) return label;
        return "";
    }
};

TEST_P(FullCarParkTest, TheTableEndsOnARowsEdgeAndMakesRoomForTheStripWhileAToastStands) {
    const float bottom = ImGui::GetIO().DisplaySize.y;
    const testing::TableRows free = rows();
    std::string where = "table " + std::to_string(free.table.Min.y) + "–" + std::to_string(free.table.Max.y);
    EXPECT_GE(free.whole, 3) << where;
    if (free.table.GetHeight() > 200.5f) {
        EXPECT_EQ(free.cut, 0) << where;
    }
    EXPECT_LE(free.table.Max.y, bottom) << where;
    EXPECT_FALSE(app().ui.toast_strip_kept);
    const std::map<std::string, float> before = row_tops();

    app().show_info("입차했어요 — 입차표 12번");
    frame();
    frame();
    const testing::TableRows beside_toast = rows();
    where = "table " + std::to_string(beside_toast.table.Min.y) + "–" + std::to_string(beside_toast.table.Max.y);
    // At least 200 points, or all the room where the panel has less (the
    // panel's margin and the card's kept below).
    const float room = toast_strip(app()).Min.y - 20.0f - 14.0f - beside_toast.table.Min.y;
    EXPECT_GE(beside_toast.table.GetHeight(), std::min(200.0f, room)) << where;
    if (beside_toast.table.GetHeight() > 200.5f) {
        EXPECT_EQ(beside_toast.cut, 0) << where;
    }
    // The card around the table keeps its bottom margin and edge above the strip.
    EXPECT_LE(beside_toast.table.Max.y + 14.0f, toast_strip(app()).Min.y) << where;
    EXPECT_LT(beside_toast.table.Max.y, free.table.Max.y) << where;
    for (const auto& [label, top] : row_tops()) EXPECT_EQ(top, before.at(label)) << label;

    harness_.advance_seconds(5.1);
    frame();
    frame();
    EXPECT_FALSE(app().ui.toast);
    EXPECT_FALSE(app().ui.toast_strip_kept);
    EXPECT_EQ(row_tops(), before);
}

// A toast goes while the table is scrolled to its end: giving the strip's
// room back would pull every row down under the pointer, so the strip keeps
// it until the table is scrolled up.
TEST_P(FullCarParkTest, TheStripKeepsItsRoomWhileGivingItBackWouldMoveTheRows) {
    const float free_height = rows().table.GetHeight();
    app().show_info("입차했어요 — 입차표 12번");
    frame();
    scroll_table_to(1.0f);
    const std::map<std::string, float> at_end = row_tops();
    ASSERT_FALSE(at_end.empty());

    harness_.advance_seconds(5.1);
    frame();
    frame();
    EXPECT_FALSE(app().ui.toast);
    EXPECT_TRUE(app().ui.toast_strip_kept);
    EXPECT_EQ(row_tops(), at_end);

    scroll_table_to(0.5f);
    EXPECT_FALSE(app().ui.toast_strip_kept);
    EXPECT_EQ(rows().table.GetHeight(), free_height);
}

// A toast goes while the table is scrolled anywhere near its end, also
// between one and two rows short of it: the table grows by whole rows, so
// the strip's room goes back only where the rows that much taller still
// stand where they stood. A click where the pointer rested then opens the car
// that was under it; a table that cannot grow gets the room back at once.
TEST_P(FullCarParkTest, AToastGoingMovesNoRowUnderTheRestingPointer) {
    const float free_height = rows().table.GetHeight();
    app().show_info("입차했어요 — 입차표 12번");
    frame();
    frame();
    const float growth = free_height - rows().table.GetHeight();
    ASSERT_GE(growth, 0.0f);
    for (const float distance : {30.0f, 79.0f, 90.0f, 107.0f, growth - 1.0f, growth, growth + 20.0f}) {
        if (distance <= 0.0f) continue;
        const std::string where = "scrolled " + std::to_string(distance) + " short of the end, the table growing " +
                                  std::to_string(growth);
        app().show_info("입차했어요 — 입차표 12번");
        frame();
        scroll_table_short_of_end(distance);
        const std::map<std::string, float> before = row_tops();
        ASSERT_GE(before.size(), 3u) << where;
        const ImRect table = rows().table;
        const ImVec2 spot(table.GetCenter().x, table.Max.y - 10.0f);  // over the lowest row shown
        const std::string under = row_at(spot);
        ASSERT_FALSE(under.empty()) << where;
        harness_.window().mouse_to(spot);

        harness_.advance_seconds(5.1);
        frame();
        frame();
        ASSERT_FALSE(app().ui.toast) << where;
        const std::map<std::string, float> after = row_tops();
        for (const auto& [label, top] : before) {
            ASSERT_TRUE(after.contains(label)) << label << ", " << where;
            EXPECT_EQ(after.at(label), top) << label << ", " << where;
        }
        EXPECT_EQ(app().ui.toast_strip_kept, distance < growth) << where;
        harness_.click(spot);
        EXPECT_EQ(harness_.actions(), std::vector<Action>{Action::OpenCar{std::stoll(under.substr(7))}}) << where;
        app().ui.dialog.reset();
        scroll_table_to(0.0f);
    }
}

// Cars entered and settled from the keypad while the pointer rests on a row,
// with the table not scrolled, scrolled half way and scrolled to its end: a
// car entered at the top, the same car settled, the newest car of the day
// settled (above the rows in view, or in view above the pointer), the oldest
// gone from the list read again (below the rows in view, or the last row in
// view). No row in
// view moves, and a click where the pointer rests opens the car that was under
// it. With the pointer gone from the table, a table not scrolled shows the
// newest car at its top.
TEST_P(FullCarParkTest, ACarEnteredOrSettledMovesNoRowUnderTheRestingPointer) {
    const auto open_by_keypad = [&](const std::string& last4) {
        harness_.type(last4);
        frame();
        harness_.press(Key::Enter);
        frames(3);
        harness_.advance_seconds(kDialogKeysDelayMillis / 1000.0);  // the dialog seen, its keys count
        frame();
        ASSERT_TRUE(app().ui.dialog.has_value()) << last4;
    };
    const auto enter_car = [&](const std::string& last4) {
        open_by_keypad(last4);
        harness_.press(Key::Num1);
        frame();
        harness_.press(Key::Enter);
        frames(2);
    };
    const auto settle_car = [&](const std::string& last4) {
        open_by_keypad(last4);
        harness_.press(Key::Enter);
        frames(2);
    };
    const auto newest = [&] { return filter_parked(app().lists.parked, 0, "2026-12-11").front(); };
    const auto parked = [&] { return app().lists.parked.size(); };

    for (const float scrolled : {0.0f, 0.5f, 1.0f}) {
        scroll_table_to(scrolled);
        const ImRect table = rows().table;
        // Over the second row from the table's top, which shows even beside a toast.
        const ImVec2 spot(table.GetCenter().x, table.Min.y + 34.0f + 1.5f * 54.0f);
        harness_.window().mouse_to(spot);
        frame();
        frame();
        const std::map<std::string, float> before = row_tops();
        const std::string under = row_at(spot);
        ASSERT_FALSE(under.empty()) << scrolled;

        struct Step {
            std::string what;
            std::function<void()> run;
            int cars;  // parked afterwards, more or fewer
        };
        const std::string newest_car = newest()->last4;
        const Park* oldest = filter_parked(app().lists.parked, 0, "2026-12-11").back();
        const std::string oldest_car = oldest->last4;
        const std::int64_t oldest_id = oldest->id;
        // A car of yesterday leaves with a time of its own day: settled in the file, the list read again.
        const auto settle_in_the_file = [&](std::int64_t id) {
            ASSERT_TRUE(test::store_db(app().store).run("UPDATE parks SET status='out' WHERE id=?1", {sql::Value(id)}));
            app().refresh_lists();
            frames(2);
        };
        std::vector<Step> steps = {
            {"6536 entered", [&] { enter_car("6536"); }, +1},
            {"6536 settled", [&] { settle_car("6536"); }, -1},
            {newest_car + ", the newest car, settled", [&] { settle_car(newest_car); }, -1},
        };
        // Unless it is the car under the pointer (the last row of the smallest table).
        if ("parked:" + std::to_string(oldest_id) != under)
            steps.push_back({oldest_car + ", the oldest car, gone from the list read again",
                             [&] { settle_in_the_file(oldest_id); }, -1});
        std::size_t expected = parked();
        for (const Step& step : steps) {
            const std::string where = step.what + ", the table scrolled " + std::to_string(scrolled);
            step.run();
            expected = static_cast<std::size_t>(static_cast<int>(expected) + step.cars);
            ASSERT_EQ(parked(), expected) << where;
            ASSERT_FALSE(app().ui.dialog) << where;
            const std::map<std::string, float> after = row_tops();
            ASSERT_TRUE(after.contains(under)) << where;
            for (const auto& [label, top] : after) {
                if (before.contains(label)) {
                    EXPECT_EQ(top, before.at(label)) << label << ", " << where;
                }
            }
            harness_.click(spot);
            EXPECT_EQ(harness_.actions(), std::vector<Action>{Action::OpenCar{std::stoll(under.substr(7))}}) << where;
            app().ui.dialog.reset();
            frame();
        }
        if (scrolled == 0.0f) {
            harness_.window().mouse_to(ImVec2(5.0f, 5.0f));
            frame();
            frame();
            const std::string top = "parked:" + std::to_string(newest()->id);
            ASSERT_TRUE(row_tops().contains(top));
            EXPECT_EQ(row_tops().at(top), table.Min.y + 34.0f) << "the newest car at the top of a table not scrolled";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SmallestWindow, FullCarParkTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithTheBannerAt1280x640" : "At1280x720";
                         });

}  // namespace
}  // namespace pomi
