// The administration screen of the real program: the script's login with the
// initial password, then every page an administrator is offered, in each
// theme at the smallest window; and the master, logged in through the login
// card against a local HTTPS server, on the pages only the master is offered.
// The screenshots are kept for a look with POMI_E2E_SHOTS=<folder>.
#include "tests/e2e/e2e_harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <span>
#include <string>

#include "store/store.h"
#include "tests/e2e/login_card.h"
#include "tests/online/online_fixture.h"

namespace pomi::e2e {
namespace {

constexpr const char* kPages[] = {"stores", "places", "backup", "printer", "log", "update", "password"};
constexpr const char* kThemes[] = {"B", "C", "A"};
constexpr const char* kMasterPages[] = {"accounts", "purge", "password"};

// Script steps showing each page in each theme, each shot "<prefix>_<page>_<theme>".
std::string pages_in_each_theme(std::span<const char* const> pages, const std::string& prefix) {
    std::string script;
    for (const char* theme : kThemes) {
        script += std::string("theme:") + theme + "|";
        for (const char* page : pages)
            script += std::string("adminpage:") + page + "|shot:" + prefix + "_" + page + "_" + theme + "|";
    }
    return script;
}

// The shots of pages_in_each_theme: the whole window, the session unlocked.
void expect_page_shots(const PomiFolder& folder, std::span<const char* const> pages, const std::string& prefix) {
    for (const char* theme : kThemes) {
        for (const char* page : pages) {
            const Bmp shot = read_bmp(folder.shots() / (prefix + "_" + page + "_" + theme + ".bmp"));
            EXPECT_EQ(shot.width(), 1280) << page << theme;
            EXPECT_EQ(shot.height(), 720) << page << theme;
            EXPECT_FALSE(find_login_button(shot)) << "locked on " << page << theme;
        }
    }
}

TEST(AdminE2E, LoginWithTheInitialPasswordThenEveryPageInEachTheme) {
    PomiFolder folder;
    // The initial password holds the session on the password page until the
    // script's adminpage lifts it.
    Launch launch;
    launch.script = "login:lotus|shot:admin_first_login|" + pages_in_each_theme(kPages, "admin") + "quit";
    launch.display = sized_display(1280, 720);
    const Outcome run = folder.start(launch).wait(std::chrono::minutes(3));
    ASSERT_FALSE(run.timed_out) << run.output;
    ASSERT_EQ(run.exit_code, 0) << run.output;

    EXPECT_EQ(read_bmp(folder.shots() / "admin_first_login.bmp").width(), 1280);
    expect_page_shots(folder, kPages, "admin");
    EXPECT_EQ(query(folder.database(), "SELECT count(*) FROM audit WHERE what='관리자 로그인'"),
              (std::vector<std::vector<std::string>>{{"1"}}));
}

TEST(AdminE2E, TheMasterLogsInThroughTheServerThenEveryMasterPageInEachTheme) {
    test::TestKeys keys;
    test::TestServer server;
    server.serve_logins(keys.ticket);

    PomiFolder folder(POMI_TEST_BUILD_EXE);
    {
        // More accounts, still on the initial password, one with the longest name.
        Result<Store> store = Store::open(folder.data());
        ASSERT_TRUE(store) << store.error().text();
        ASSERT_TRUE(store->add_account("야간근무"));
        ASSERT_TRUE(store->add_account("주차관리사무소야간근무자대리계정임시일호"));
    }
    const Screen screen(sized_display(1280, 720));
    screen.pointer_away();
    // The script shows the card once the window has maximised (card_shown),
    // waits for the master's session, logged in through the card below, then
    // shows the master's pages.
    Launch launch;
    launch.script = "tab:admin|wait:30|shot:card_shown|waitfor:master|shot:master_login|" +
                    pages_in_each_theme(kMasterPages, "master") + "quit";
    launch.display = sized_display(1280, 720);
    launch.env = test::test_build_environment(server, keys);
    Process program = folder.start(launch);
    std::filesystem::create_directories(folder.shots());

    ASSERT_TRUE(folder.wait_for(folder.shots() / "card_shown.bmp", std::chrono::minutes(5))) << "no card shown";
    const auto answered = [&] { return !program.running() || server.hits("/api/master/login") > 0; };
    ASSERT_TRUE(log_in_until_answered(screen, folder.shots() / "card.bmp", "master", "any-password", answered))
        << "no login card on the screen";

    const Outcome run = program.wait(std::chrono::minutes(3));
    ASSERT_FALSE(run.timed_out) << run.output;
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(server.hits("/api/master/login"), 1) << run.output;  // what the script saw, when no login came
    EXPECT_EQ(query(folder.database(), "SELECT who FROM audit WHERE what='마스터 로그인(서버 확인)'"),
              (std::vector<std::vector<std::string>>{{"마스터"}}));
    expect_page_shots(folder, kMasterPages, "master");
}

}  // namespace
}  // namespace pomi::e2e
