// The real program at 1280 x 720: the theme C top bar with its chosen theme
// marked, and the exit dialog with every row open, kept inside the window;
// the home screen with a full table and a toast, at 1280 x 720 and with the
// clock banner at 1280 x 640, and at 1600 x 900. The screenshots are for a look
// (POMI_E2E_SHOTS=<folder> keeps them).
#include "tests/e2e/e2e_harness.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "store/backup.h"
#include "store/store.h"
#include "tests/support/store_access.h"

namespace pomi::e2e {
namespace {

// The local time `seconds_ago` before now, as the store writes it.
std::string local_time(std::time_t seconds_ago, const char* format = "%Y-%m-%d %H:%M:%S") {
    const std::time_t t = std::time(nullptr) - seconds_ago;
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

// A car that came in twenty minutes ago.
void park_one_car(const std::filesystem::path& data) {
    Result<Store> store = Store::open(data);
    ASSERT_TRUE(store) << store.error().text();
    const Result<std::int64_t> id =
        store->insert_entry("4821", "12가4821", store->stores(false).at(0), "", local_time(20 * 60));
    ASSERT_TRUE(id) << id.error().text();
}

// Five cars of yesterday handed over to the security office by its closing,
// and fourteen cars of today, more than the table shows; with `clock_back`
// the newest audit row lies in the future, so the program starts with the
// banner "PC 시계가 뒤로 갔어요".
void park_a_full_day(const std::filesystem::path& data, bool clock_back) {
    Result<Store> store = Store::open(data);
    ASSERT_TRUE(store) << store.error().text();
    const StoreRow first = store->stores(false).at(0);
    const std::string yesterday = local_time(24 * 3600, "%Y-%m-%d");
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(store->insert_entry(std::to_string(3100 + i), "", first, "", yesterday + " 10:0" + std::to_string(i) + ":00"));
    }
    const Result<DayClosed> closed = store->close_day(yesterday, true);
    ASSERT_TRUE(closed) << closed.error().text();
    for (int i = 0; i < 14; ++i) {
        ASSERT_TRUE(store->insert_entry(std::to_string(4100 + i), "", first, "", local_time((20 + i) * 60)));
    }
    if (clock_back) {
        ASSERT_TRUE(test::store_db(*store).run("UPDATE audit SET at='2099-12-31 23:59:59' WHERE id=(SELECT max(id) FROM audit)"));
    }
}

// Runs the program on `folder` with `script` (then "quit") in a window of
// `width` x `height`, and checks that it ended well and that each of `shots`
// was taken at that size.
void run_and_check_shots(PomiFolder& folder, const std::string& script, const std::vector<std::string>& shots,
                         int width, int height) {
    Process program = folder.start({.script = script + "quit", .display = sized_display(width, height)});
    const Outcome run = program.wait(std::chrono::minutes(4));
    ASSERT_FALSE(run.timed_out) << run.output;
    ASSERT_EQ(run.exit_code, 0) << run.output;
    for (const std::string& name : shots) {
        const Bmp bmp = read_bmp(folder.shots() / (name + ".bmp"));
        EXPECT_EQ(bmp.width(), width) << name;
        EXPECT_EQ(bmp.height(), height) << name;
    }
}

// In every theme: the home screen with a full table and the keypad's
// reminder of the handed-over cars, before any toast; then a car entered and
// its toast over that screen; last, the day closed on the closing screen,
// its toast beside the hand-over card's "입력".
void shoot_toasts_over_a_full_day(int width, int height, bool clock_back, const std::string& tag) {
    PomiFolder folder;
    park_a_full_day(folder.data(), clock_back);
    std::vector<std::string> shots;
    std::string script;
    for (const char* theme : {"C", "B", "A"}) {
        const std::string name = "home_" + tag + "_" + theme;
        shots.push_back(name);
        script += std::string("theme:") + theme + "|wait:10|shot:" + name + "|";
    }
    int n = 0;
    for (const char* theme : {"C", "B", "A"}) {
        const std::string name = "home_toast_" + tag + "_" + theme;
        shots.push_back(name);
        script += std::string("theme:") + theme + "|wait:10|type:56" + std::to_string(10 + n++) +
                  "|key:Enter|waitfor:dialog|key:1|key:Enter|wait:10|shot:" + name + "|";
    }
    shots.push_back("closing_toast_" + tag);
    script += "tab:close|wait:10|closeday|waitfor:dialog|key:Enter|wait:10|shot:closing_toast_" + tag + "|";
    run_and_check_shots(folder, script, shots, width, height);
    // The three entries were saved, and the closing handed every car over.
    EXPECT_EQ(query(folder.database(), "SELECT count(*) FROM parks WHERE status='handover'"),
              (std::vector<std::vector<std::string>>{{"22"}}));
}

TEST(BoothFitE2E, ThemeCTopBarAndTheExitDialogWithEveryRowOpen) {
    PomiFolder folder;
    park_one_car(folder.data());

    // In every theme: the bar, the exit dialog as it opens and with every row
    // open, and a new-entry dialog that got a key typed ahead of it.
    std::string script;
    for (const char* theme : {"C", "B", "A"}) {
        const std::string t(theme);
        script += "theme:" + t + "|wait:10|shot:topbar_" + t + "|type:4821|key:Enter|waitfor:dialog|wait:10|shot:exit_" + t +
                  "|exitrows|wait:10|shot:exit_rows_" + t + "|key:Escape|wait:5|type:5555|key:Enter|key:2|wait:3|"
                  "shot:typed_ahead_" + t + "|key:Escape|wait:5|";
    }
    Process program = folder.start({.script = script + "theme:B|wait:10|quit", .display = sized_display(1280, 720)});
    const Outcome run = program.wait();
    ASSERT_FALSE(run.timed_out) << run.output;
    ASSERT_EQ(run.exit_code, 0) << run.output;

    for (const char* name : {"topbar_C", "exit_rows_C", "exit_B", "typed_ahead_A"}) {
        const Bmp shot = read_bmp(folder.shots() / (std::string(name) + ".bmp"));
        EXPECT_EQ(shot.width(), 1280) << name;
        EXPECT_EQ(shot.height(), 720) << name;
    }
    // Nothing was settled by opening rows.
    EXPECT_EQ(query(folder.database(), "SELECT status FROM parks"), (std::vector<std::vector<std::string>>{{"in"}}));
}

// A booth screen whose work area leaves 1280 x 640 inside the window: the
// window takes that size (its least size gives way), and every screen and
// dialog is shot in each theme for a look.
TEST(BoothFitE2E, EveryScreenAndDialogInAWorkAreaOf1280x640) {
    PomiFolder folder;
    park_one_car(folder.data());

    std::vector<std::string> shots;
    std::string script;
    const auto shot = [&](const std::string& name) {
        shots.push_back(name);
        return "shot:" + name + "|";
    };
    for (const char* theme : {"C", "B", "A"}) {
        const std::string t = std::string("_") + theme;
        script += std::string("theme:") + theme + "|wait:10|" + shot("home" + t) +
                  "type:4821|key:Enter|waitfor:dialog|wait:10|" + shot("exit" + t) + "exitrows|wait:10|" +
                  shot("exit_rows" + t) + "key:Escape|wait:5|type:5555|key:Enter|waitfor:dialog|wait:5|" +
                  shot("new_entry" + t) + "key:Escape|wait:5|search|wait:10|" + shot("search" + t) +
                  "record|wait:10|" + shot("record" + t) + "key:Escape|wait:5|tab:close|wait:10|" +
                  shot("closing" + t) + "closeday|wait:10|" + shot("closing_confirm" + t) +
                  "key:Escape|wait:5|tab:admin|wait:5|" + shot("admin_login" + t) + "tab:home|wait:5|";
    }
    script += "login:lotus|wait:5|";
    for (const char* theme : {"C", "B", "A"}) {
        script += std::string("theme:") + theme + "|";
        for (const char* page : {"stores", "places", "backup", "printer", "log", "update", "password"})
            script += std::string("adminpage:") + page + "|wait:5|" + shot(std::string("admin_") + page + "_" + theme);
    }
    Process program = folder.start({.script = script + "quit", .display = sized_display(1280, 640)});
    const Outcome run = program.wait(std::chrono::minutes(4));
    ASSERT_FALSE(run.timed_out) << run.output;
    ASSERT_EQ(run.exit_code, 0) << run.output;

    for (const std::string& name : shots) {
        const Bmp bmp = read_bmp(folder.shots() / (name + ".bmp"));
        EXPECT_EQ(bmp.width(), 1280) << name;
        EXPECT_EQ(bmp.height(), 640) << name;
    }
    EXPECT_EQ(query(folder.database(), "SELECT status FROM parks"), (std::vector<std::vector<std::string>>{{"in"}}));
}

// The records' file gone beside a copy with records: the start makes a new
// file and says so in a banner that names the copy and the data folder, shot
// at 1280 x 720 and 1280 x 640 in every theme for a look (the banner wraps
// inside the window with its close button beside it).
TEST(BoothFitE2E, TheMissingRecordsBannerAt1280x720And1280x640) {
    for (const int height : {720, 640}) {
        SCOPED_TRACE(height);
        PomiFolder folder;
        park_one_car(folder.data());
        const Result<BackupReport> copy = run_backup(folder.data(), "", true);
        ASSERT_TRUE(copy) << copy.error().text();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(folder.database().string() + suffix);

        std::string script;
        std::vector<std::string> shots;
        for (const char* theme : {"C", "B", "A"}) {
            shots.push_back(std::string("banner_") + theme + "_" + std::to_string(height));
            script += std::string("theme:") + theme + "|wait:10|shot:" + shots.back() + "|";
        }
        Process program = folder.start({.script = script + "quit", .display = sized_display(1280, height)});
        const Outcome run = program.wait();
        ASSERT_FALSE(run.timed_out) << run.output;
        ASSERT_EQ(run.exit_code, 0) << run.output;
        for (const std::string& name : shots) {
            const Bmp shot = read_bmp(folder.shots() / (name + ".bmp"));
            EXPECT_EQ(shot.width(), 1280) << name;
            EXPECT_EQ(shot.height(), height) << name;
        }
    }
}


// What an updating copy leaves when the printer was out at its end: more than
// 600 characters, a line for each car that lacks its receipt.
std::string failed_printouts_notice() {
    std::string text;
    for (int car = 0; car < 7; ++car)
        text += std::to_string(3377 + car) + "(티켓 " + std::to_string(120 + car) +
                ") 출차는 저장했어요. 영수증 인쇄 실패: 프린터가 대답하지 않아요(COM3)\n";
    return text + "인쇄나 백업이 10초 안에 끝나지 않아 그대로 닫았어요. 영수증이 안 나왔으면 기록 찾기에서 다시 인쇄해 주세요.";
}

// An earlier copy's long notice at 1280 x 640, shot in every theme: beside the
// banner of the records' file made new beside a copy, and beside the clock's
// banner. Both messages stand whole above the notice's first lines; the notice
// stays in the data folder, since nobody closed it.
TEST(BoothFitE2E, ALongNoticeBesideTheMissingRecordsAndTheClockBannerAt1280x640) {
    for (const bool records_missing : {true, false}) {
        const std::string tag = records_missing ? "records" : "clock";
        SCOPED_TRACE(tag);
        PomiFolder folder;
        if (records_missing) {
            park_one_car(folder.data());
            const Result<BackupReport> copy = run_backup(folder.data(), "", true);
            ASSERT_TRUE(copy) << copy.error().text();
            for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(folder.database().string() + suffix);
        } else {
            park_a_full_day(folder.data(), true);
        }
        const std::string notice = failed_printouts_notice();
        std::ofstream(folder.data() / "pomi-parking-notice.txt") << notice;

        std::string script;
        std::vector<std::string> shots;
        for (const char* theme : {"C", "B", "A"}) {
            shots.push_back("notice_" + tag + "_" + theme + "_640");
            script += std::string("theme:") + theme + "|wait:10|shot:" + shots.back() + "|";
        }
        ASSERT_NO_FATAL_FAILURE(run_and_check_shots(folder, script, shots, 1280, 640));
        std::ifstream left(folder.data() / "pomi-parking-notice.txt");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(left), {}), notice);
    }
}

// 78 cars of today and the clock's banner at 1280 x 640, shot in every theme
// for a look: three entries' toasts beside the exit dialog with every row
// open and beside the closing confirmation of 78 cars, clear of what they say.
TEST(BoothFitE2E, ToastsBesideTheFullestDialogsWithTheClockBannerAt1280x640) {
    PomiFolder folder;
    {
        Result<Store> store = Store::open(folder.data());
        ASSERT_TRUE(store) << store.error().text();
        const StoreRow first = store->stores(false).at(0);
        for (int i = 0; i < 78; ++i)
            ASSERT_TRUE(store->insert_entry(std::to_string(4100 + i), "", first, "", local_time((20 + i) * 60)));
        ASSERT_TRUE(test::store_db(*store).run("UPDATE audit SET at='2099-12-31 23:59:59' WHERE id=(SELECT max(id) FROM audit)"));
    }
    std::vector<std::string> shots;
    std::string script;
    int n = 0;
    for (const char* theme : {"C", "B", "A"}) {
        const std::string t(theme);
        script += "theme:" + t + "|wait:10|";
        for (int i = 0; i < 3; ++i)
            script += "type:56" + std::to_string(10 + n++) + "|key:Enter|waitfor:dialog|key:1|key:Enter|wait:5|";
        shots.push_back("exit_toasts_" + t);
        script += "type:4100|key:Enter|waitfor:dialog|exitrows|wait:10|shot:" + shots.back() + "|key:Escape|wait:5|";
        shots.push_back("closing_toasts_" + t);
        script += "tab:close|wait:5|closeday|waitfor:dialog|wait:10|shot:" + shots.back() + "|key:Escape|wait:5|tab:home|wait:5|";
    }
    ASSERT_NO_FATAL_FAILURE(run_and_check_shots(folder, script, shots, 1280, 640));
    // Nine entries saved; nothing settled or closed by the shots.
    EXPECT_EQ(query(folder.database(), "SELECT count(*) FROM parks WHERE status='in'"),
              (std::vector<std::vector<std::string>>{{"87"}}));
}

// Settled cars of today with the clock's banner at 1280 x 640, shot in every
// theme for a look: the search results keep each duration on one line.
TEST(BoothFitE2E, SearchResultsDurationsWithTheClockBannerAt1280x640) {
    PomiFolder folder;
    {
        Result<Store> store = Store::open(folder.data());
        ASSERT_TRUE(store) << store.error().text();
        const StoreRow first = store->stores(false).at(0);
        for (const int minutes : {45, 215, 600, 5999}) {
            const Result<std::int64_t> id =
                store->insert_entry(std::to_string(3000 + minutes % 1000), "", first, "", local_time(10 * 60));
            ASSERT_TRUE(id) << id.error().text();
            ASSERT_TRUE(test::store_db(*store).run(
                "UPDATE parks SET status='out', out_at=in_at, biz_out=biz_in, park_min=?1 WHERE id=?2",
                {sql::Value(std::int64_t{minutes}), sql::Value(*id)}));
        }
        ASSERT_TRUE(test::store_db(*store).run("UPDATE audit SET at='2099-12-31 23:59:59' WHERE id=(SELECT max(id) FROM audit)"));
    }
    std::vector<std::string> shots;
    std::string script;
    for (const char* theme : {"C", "B", "A"}) {
        shots.push_back(std::string("search_durations_") + theme);
        script += std::string("theme:") + theme + "|wait:10|search|wait:10|shot:" + shots.back() + "|";
    }
    run_and_check_shots(folder, script, shots, 1280, 640);
}

TEST(BoothFitE2E, HomeWithAFullTableAndAToastAt1280x720) { shoot_toasts_over_a_full_day(1280, 720, false, "720"); }

TEST(BoothFitE2E, HomeWithAFullTableAToastAndTheClockBannerAt1280x640) {
    shoot_toasts_over_a_full_day(1280, 640, true, "640_banner");
}

TEST(BoothFitE2E, HomeWithAFullTableAndAToastAt1600x900) { shoot_toasts_over_a_full_day(1600, 900, false, "900"); }

}  // namespace
}  // namespace pomi::e2e
