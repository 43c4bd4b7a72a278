// The window panels with the desk's pieces wired in, drawn from a real App:
// keypad keys, the reminder box, the top bar, the parked-car table, the
// banner and the screen buttons.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include "desk/keypad_panel.h"
#include "desk/desk_state.h"
#include "app/panels.h"
#include "tests/support/store_access.h"
#include "ui/theme.h"
#include "desk/register_desk.h"
#include "desk/top_bar.h"
#include "tests/desk/panels_fixture.h"

namespace pomi {
namespace {

// Adds two helpers to the frame-drawing fixture. One takes the queued actions without carrying
// them out. The other forces a car's status in the database, so tests can build states that
// clicking alone does not produce.
class PanelsTest : public test::PanelsFrameTest {
protected:
    // Takes the actions pushed so far, as the end of a frame would.
    std::vector<Action> take_actions() { return std::exchange(app().actions, {}); }

    // Writes the status column with bound SQL parameters and bypasses the store's own methods. The
    // App's lists are not refreshed here, so a caller must call refresh_lists and draw a frame
    // before the change shows.
    void set_status(const Park& car, const char* status) {
        ASSERT_TRUE(test::store_db(store()).run("UPDATE parks SET status=?1 WHERE id=?2",
                                     {sql::Value(std::string(status)), sql::Value(car.id)}));
    }
};

// Clicks only queue actions and nothing is applied, so the keypad state never changes. The queue
// should hold one action per key, in click order: six digits, one backspace, one clear and one
// confirm.
TEST_F(PanelsTest, KeypadKeysPushDigitsBackspaceClearAndConfirm) {
    for (const char* key : {"1", "2", "3", "4", "5", "←", "지움", "0", "확인"}) click(key);
    const std::vector<Action> expected = {
        Action::Digit{'1'}, Action::Digit{'2'}, Action::Digit{'3'}, Action::Digit{'4'},
        Action::Digit{'5'}, Action::Backspace{}, Action::Clear{}, Action::Digit{'0'},
        Action::Confirm{}};
    EXPECT_EQ(take_actions(), expected);
}

// Unlike the test above, each click is applied before the next one, so the dispatcher changes the
// keypad number and hint between keys.
TEST_F(PanelsTest, OnScreenKeysFillTheKeypadThroughTheDispatcher) {
    // Shadows the fixture's press. It carries out the click's actions but draws no extra frame
    // afterwards.
    auto press = [&](const char* key) {
        click(key);
        app().apply_actions();
    };
    for (const char* key : {"1", "2", "3", "4", "5"}) press(key);
    EXPECT_EQ(desk_state(app()).keypad.number, "2345");  // the fifth digit drops the oldest
    press("←");
    EXPECT_EQ(desk_state(app()).keypad.number, "234");
    press("확인");
    // Confirm with only three digits opens no dialog. It only swaps the hint for the four-digits
    // reminder, and clearing the keypad restores the starting hint.
    EXPECT_EQ(desk_state(app()).keypad.hint, "4자리를 다 치고 확인을 누르세요");
    EXPECT_FALSE(app().ui.dialog.has_value());
    press("지움");
    EXPECT_EQ(desk_state(app()).keypad.number, "");
    EXPECT_EQ(desk_state(app()).keypad.hint, "끝 4자리 → 확인(Enter)");
}

// keypad_display is a pure function of the typed number. It fills four places with '0' and puts
// the typed digits at the right. For example, "12" gives "0012" with typed 2, and an empty number
// gives "0000" with typed 0.
TEST_F(PanelsTest, NumberBoxKeepsFourPlacesWithTypedDigitsAtTheRight) {
    struct Case {
        const char* number;
        const char* places;
        int typed;
    };
    const Case cases[] = {{"", "0000", 0}, {"12", "0012", 2}, {"1234", "1234", 4}, {"2345", "2345", 4}};
    for (const Case& c : cases) {
        const KeypadDisplay display = keypad_display(c.number);
        // places is read as exactly four characters, so the check does not rely on a terminating
        // zero.
        EXPECT_EQ(std::string(display.places.data(), 4), c.places) << c.number;
        EXPECT_EQ(display.typed, c.typed) << c.number;
    }
}

// Three cars forced to handover status make the reminder box count three. Clicking it replaces an
// already open close-day dialog with the handover dialog in a single apply.
TEST_F(PanelsTest, ReminderBoxShowsTheWaitingCarsAndOpensTheHandoverListAtOnce) {
    // With no waiting cars, the reminder text for zero is not drawn at all.
    EXPECT_FALSE(finder_.has(handover_reminder_text(0)));
    for (const char* last4 : {"1111", "2222", "3333"}) set_status(park_car(last4, "2026-12-10 09:00:00"), "handover");
    // refresh_lists reloads the App's lists so that the next frame can count the three handover
    // cars.
    app().refresh_lists();
    app().ui.dialog = CloseDayDialog{"2026-12-11"};
    frame();
    // The button is found by its full drawn label for three waiting cars.
    click("보안실 처리 기다림 3대 — 입력");
    EXPECT_EQ(app().actions, std::vector<Action>{Action::OpenHandoverList{}});
    app().apply_actions();
    ASSERT_TRUE(app().ui.dialog.has_value());
    EXPECT_TRUE(std::holds_alternative<HandoverDialog>(*app().ui.dialog));
}

// The typed "12" survives three screen switches. Each screen button queues exactly one ShowScreen
// with its screen, and applying that action sets ui.screen.
TEST_F(PanelsTest, ScreenButtonsSwitchTheScreenAndKeepTheTypedNumber) {
    desk_state(app()).keypad.number = "12";
    for (const auto& [label, screen] : {std::pair{"기록 찾기", Screen::Search}, std::pair{"마감", Screen::Closing},
                                        std::pair{"주차 현황", Screen::Home}}) {
        click(label);
        EXPECT_EQ(app().actions, std::vector<Action>{Action::ShowScreen{screen}}) << label;
        app().apply_actions();
        EXPECT_EQ(app().ui.screen, screen) << label;
    }
    EXPECT_EQ(desk_state(app()).keypad.number, "12");
}

// Even after the clock has moved forward, the admin button queues only ShowScreen Admin, and
// applying it lands on the Admin screen.
TEST_F(PanelsTest, AdminButtonOnlyOpensTheAdministrationScreen) {
    // The administration feature checks its idle lock before it counts any
    // input as activity; the button itself changes nothing else.
    clock::advance(500'000);
    click("관리자");
    EXPECT_EQ(app().actions, std::vector<Action>{Action::ShowScreen{Screen::Admin}});
    app().apply_actions();
    EXPECT_EQ(app().ui.screen, Screen::Admin);
}

TEST_F(PanelsTest, ThemeButtonsPushTheirThemeAndTheUpdateButtonShowsOnlyWithAnOffer) {
    click("관제판");
    click("영수증");  // the theme in use is chosen again all the same
    // The braces are wrapped in parentheses because their commas would otherwise split the macro's
    // arguments. The expected queue is SetTheme 2, then SetTheme 0.
    EXPECT_EQ(take_actions(), (std::vector<Action>{Action::SetTheme{2}, Action::SetTheme{0}}));

    const std::string label = update_button_label("0.3.0");
    // The update button's label is built from the offered version. Before an offer exists, the
    // button is not drawn.
    EXPECT_FALSE(finder_.has(label));
    app().update_state.update_offer = UpdateOffer{"0.3.0", "", {}};
    // A new frame is needed so that the finder records the update button that the offer now makes
    // visible.
    frame();
    click(label);
    EXPECT_EQ(take_actions(), std::vector<Action>{Action::ApplyUpdate{}});
}

// Applying a theme saves it and also restyles ImGui at once. The setting stores a letter rather
// than the index: theme 2 is saved as "A" and theme 1 as "C".
TEST_F(PanelsTest, ThemeButtonSwitchesThePaletteAndSavesTheSetting) {
    click("관제판");
    app().apply_actions();
    EXPECT_EQ(app().ui.theme, 2);
    EXPECT_EQ(store().setting("theme", "B"), "A");
    // Right after apply_actions, with no frame in between, the style's window background already
    // equals the surface slot of palette 2.
    EXPECT_EQ(ImGui::ColorConvertFloat4ToU32(ImGui::GetStyle().Colors[ImGuiCol_WindowBg]),
              theme_palette(2)[Slot::surface]);
    click("표지판");
    app().apply_actions();
    EXPECT_EQ(store().setting("theme", "B"), "C");
    EXPECT_EQ(ImGui::ColorConvertFloat4ToU32(ImGui::GetStyle().Colors[ImGuiCol_Text]),
              theme_palette(1)[Slot::text]);
}

// clock_label prints month-day, the weekday from tm_wday, and hours:minutes. The weekday is taken
// as set by hand, not computed from the date.
TEST_F(PanelsTest, ClockLabelShowsDateWeekdayAndTime) {
    std::tm monday{};
    monday.tm_year = 2022 - 1900;
    // tm_mon counts from zero and tm_year from 1900, so this month prints as "03".
    monday.tm_mon = 2;
    monday.tm_mday = 7;
    monday.tm_hour = 9;
    monday.tm_min = 5;
    monday.tm_wday = 1;
    EXPECT_EQ(clock_label(monday), "03-07 (월) 09:05");
    // Only the day and tm_wday change here. tm_wday 0 gives the Sunday mark while the time part
    // stays the same.
    std::tm sunday = monday;
    sunday.tm_mday = 13;
    sunday.tm_wday = 0;
    EXPECT_EQ(clock_label(sunday), "03-13 (일) 09:05");
}

// Rows are found by the id "parked:<id>". The newer entry is drawn on top, and clicking a row
// queues exactly one OpenCar for that car across its press and release frames.
TEST_F(PanelsTest, ClickOnAParkedRowOpensThatCarOnce) {
    const Park older = park_car("1111", "2026-12-11 08:00:00");
    const Park newer = park_car("2222", "2026-12-11 09:00:00");
    frame();
    const std::string first = "parked:" + std::to_string(newer.id);
    const std::string second = "parked:" + std::to_string(older.id);
    ASSERT_TRUE(finder_.has(first));
    // Newest entry first, rows 54 points apart.
    EXPECT_FLOAT_EQ(finder_.rect(second).Min.y - finder_.rect(first).Min.y, 54.0f);
    click(second);
    EXPECT_EQ(take_actions(), std::vector<Action>{Action::OpenCar{older.id}});
}

// Filter -1 shows only cars whose business day is before today. An unknown store id draws no rows
// at all.
TEST_F(PanelsTest, TableListsOnlyTheCarsTheFilterKeeps) {
    const Park earlier = park_car("1111", "2026-12-10 22:00:00");
    const Park today = park_car("2222", "2026-12-11 09:00:00", "공예관");
    // The table uses the same home filter that parked_filter_test checks on its own.
    desk_state(app()).home_filter = -1;
    frame();
    EXPECT_TRUE(finder_.has("parked:" + std::to_string(earlier.id)));
    EXPECT_FALSE(finder_.has("parked:" + std::to_string(today.id)));

    desk_state(app()).home_filter = 999;  // no such store: the empty text, no rows
    frame();
    EXPECT_FALSE(finder_.has("parked:" + std::to_string(earlier.id)));
    EXPECT_FALSE(finder_.has("parked:" + std::to_string(today.id)));
}

// Without a banner, the keypad and central panels start 6 points below the top bar's row, with 6
// points above it. A banner takes that spot and pushes both panels down by exactly its height.
TEST_F(PanelsTest, BannerSitsUnderTheTopBarUntilClosed) {
    auto keypad_top = [] { return ImGui::FindWindowByName("##keypad_panel")->Pos.y; };
    const float without = keypad_top();
    EXPECT_FLOAT_EQ(without, 6.0f + kTopBarRowHeight + 6.0f);
    EXPECT_EQ(ImGui::FindWindowByName("##central_panel")->Pos.y, without);

    app().ui.banner = "PC 시계가 뒤로 갔어요";
    frame();
    // One frame is enough for the banner to appear and shift the keypad panel.
    EXPECT_GT(keypad_top(), without);
    const ImGuiWindow* banner = ImGui::FindWindowByName("##banner_panel");
    ASSERT_NE(banner, nullptr);
    EXPECT_FLOAT_EQ(banner->Pos.y, without);
    EXPECT_FLOAT_EQ(keypad_top(), without + banner->Size.y);

    // Its close button asks the shell to drop it.
    app().actions.push_back(Action::DismissBanner{});
    // DismissBanner clears ui.banner. The next frame puts the keypad back at its original top.
    app().apply_actions();
    EXPECT_FALSE(app().ui.banner);
    frame();
    EXPECT_FLOAT_EQ(keypad_top(), without);
}

// A long banner (the records' file made new beside copies, and the clock's
// warning after it) wraps inside the window, its close button beside it, at
// the booth's smallest windows.
TEST_F(PanelsTest, ALongBannerWrapsWithItsCloseButtonInsideTheWindow) {
    const std::string text =
        "기록 파일(pomi-parking.db)이 없어서 새로 만들었어요. 백업 사본이 있어요 — 가장 최근: "
        "pomi-parking-20261216-210000.db. 되살리려면 프로그램을 닫고 그 사본을 /home/attendant/parking/north-gate-booth/records/포미주차/data 에 "
        "pomi-parking.db 이름으로 복사한 뒤 다시 켜 주세요. · PC 시계가 뒤로 갔어요 — 마지막 기록 2026-12-16 21:00, "
        "지금 2026-12-16 09:00. 시계를 확인하세요.";
    // Both sizes share the booth's width, and the second is the shorter window.
    for (const ImVec2 size : {ImVec2(1280, 720), ImVec2(1280, 640)}) {
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
        // Setting DisplaySize between frames changes the viewport that the panels lay themselves
        // out in.
        ImGui::GetIO().DisplaySize = size;
        app().ui.banner = text;
        frame();
        frame();  // the content's extent is known from the frame before
        const ImGuiWindow* banner = ImGui::FindWindowByName("##banner_panel");
        ASSERT_NE(banner, nullptr);
        ASSERT_TRUE(finder_.has("banner:닫기"));
        const ImRect close = finder_.rect("banner:닫기");
        // The close button must stay 20 points inside the display's right edge and within the
        // banner's height. The content must fit inside 20 points of padding at each side and 8
        // points top and bottom.
        EXPECT_LE(close.Max.x, size.x - 20.0f);
        EXPECT_GE(close.Min.y, banner->Pos.y);
        EXPECT_LE(close.Max.y, banner->Pos.y + banner->Size.y);
        EXPECT_LE(banner->ContentSize.x, banner->Size.x - 2 * 20.0f);
        EXPECT_LE(banner->ContentSize.y, banner->Size.y - 2 * 8.0f);
        // Content taller than one frame height means the text broke onto more than one line.
        EXPECT_GT(banner->ContentSize.y, ImGui::GetFrameHeight()) << "the text did not wrap";
        EXPECT_FLOAT_EQ(ImGui::FindWindowByName("##keypad_panel")->Pos.y, banner->Pos.y + banner->Size.y);
    }
}

}  // namespace
}  // namespace pomi
