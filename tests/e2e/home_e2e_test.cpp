// The home screen of the real program with a dozen parked cars, in each theme,
// at the smallest window and at the usual size. The screenshots are kept for
// a look with POMI_E2E_SHOTS=<folder>.
#include "tests/e2e/e2e_harness.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>

namespace pomi::e2e {
namespace {

void exec(const std::filesystem::path& database, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error != nullptr ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Local time `minutes` ago, as a stamp and as its date.
std::string stamp_ago(int minutes, bool date_only = false) {
    const std::time_t t = std::time(nullptr) - minutes * 60;
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, date_only ? "%Y-%m-%d" : "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string parked_row(const char* last4, const char* plate, int store, const char* store_name,
                       const char* loc, int minutes_ago, int edited) {
    const std::string in_at = stamp_ago(minutes_ago);
    return "('" + std::string(last4) + "','" + plate + "'," + std::to_string(store) + "," +
           std::to_string(store) + ",'" + store_name + "','" + loc + "','" + in_at + "','" +
           in_at.substr(0, 10) + "'," + std::to_string(edited) + ",'" + in_at + "')";
}

void seed_dozen_cars(const std::filesystem::path& database) {
    std::string sql =
        "INSERT INTO parks(last4,plate,store_id_in,store_id,store_name,loc_short,in_at,biz_in,edited,"
        "created_at) VALUES ";
    const std::string rows[] = {
        parked_row("1234", "12가1234", 1, "공예관", "공", 5, 0),
        parked_row("5678", "5678", 2, "패션", "", 18, 0),
        parked_row("9012", "345나9012", 3, "외부주차", "지하", 42, 1),
        parked_row("3456", "3456", 1, "공예관", "공외", 61, 0),
        parked_row("7890", "77다7890", 2, "패션", "보", 75, 0),
        parked_row("2468", "2468", 1, "공예관", "", 90, 0),
        parked_row("1357", "서울12라1357", 3, "외부주차", "공영", 120, 0),
        parked_row("8642", "8642", 2, "패션", "", 135, 1),
        parked_row("1111", "11마1111", 1, "공예관", "지하", 150, 0),
        parked_row("2222", "2222", 9, "없어진 매장", "", 170, 0),
        parked_row("4444", "4444", 1, "공예관", "", 200, 0),
    };
    for (const std::string& row : rows) sql += row + ",";
    // One car left from yesterday.
    const std::string yesterday = stamp_ago(24 * 60, true);
    sql += "('3333','33바3333',2,2,'패션','공','" + yesterday + " 23:50:00','" + yesterday + "',0,'" +
           yesterday + " 23:50:00');";
    exec(database, sql);
}

struct Theme {
    const char* code;
    std::uint32_t background;
    std::uint32_t surface;
    std::uint32_t bar;
};
constexpr Theme kThemes[] = {
    {"B", 0xF3F5F7, 0xFFFFFF, 0xFFFFFF},
    {"C", 0xE9EEF5, 0xFFFFFF, 0x0A4FB4},
    {"A", 0x0F1622, 0x16202F, 0x16202F},
};

class HomeE2E : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(HomeE2E, HomeScreenInEachThemeWithADozenCars) {
    const auto [width, height] = GetParam();
    PomiFolder folder;
    ASSERT_EQ(folder.run("quit").exit_code, 0);
    seed_dozen_cars(folder.database());

    // Each step runs 7 frames after the previous one: the theme is in force when its shot is taken.
    std::string script;
    for (const Theme& theme : kThemes)
        script += std::string("theme:") + theme.code + "|shot:home_" + theme.code + "_" +
                  std::to_string(width) + "|";
    script += "quit";
    Launch launch;
    launch.script = script;
    launch.display = sized_display(width, height);
    const Outcome run = folder.start(launch).wait(std::chrono::minutes(3));
    ASSERT_FALSE(run.timed_out) << run.output;
    ASSERT_EQ(run.exit_code, 0) << run.output;

    for (const Theme& theme : kThemes) {
        const Bmp shot =
            read_bmp(folder.shots() / ("home_" + std::string(theme.code) + "_" + std::to_string(width) + ".bmp"));
        ASSERT_EQ(shot.width(), width) << theme.code;
        ASSERT_EQ(shot.height(), height);
        // The top bar's margin, the central panel's margin and the keypad panel's margin.
        EXPECT_EQ(shot.rgb(width / 2, 3), theme.bar) << theme.code;
        EXPECT_EQ(shot.rgb(10, 90), theme.background) << theme.code;
        EXPECT_EQ(shot.rgb(width - 10, height - 10), theme.surface) << theme.code;
    }
    // The chosen theme is kept for the next start.
    EXPECT_EQ(query(folder.database(), "SELECT v FROM settings WHERE k='theme'"),
              (std::vector<std::vector<std::string>>{{"A"}}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, HomeE2E,
                         ::testing::Values(std::make_pair(1280, 720), std::make_pair(1600, 900)));

}  // namespace
}  // namespace pomi::e2e
