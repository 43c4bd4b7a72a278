// The administration screen of the real program: the script's login with the
// initial password, then every page an administrator is offered, in each
// theme at the smallest window. The screenshots are kept for a look with
// POMI_E2E_SHOTS=<folder>.
#include "tests/e2e/e2e_harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace pomi::e2e {
namespace {

constexpr const char* kPages[] = {"stores", "places", "backup", "printer", "log", "update", "password"};
constexpr const char* kThemes[] = {"B", "C", "A"};

TEST(AdminE2E, LoginWithTheInitialPasswordThenEveryPageInEachTheme) {
    PomiFolder folder;
    // The initial password holds the session on the password page until the
    // script's adminpage lifts it.
    std::string script = "login:lotus|shot:admin_first_login|";
    for (const char* theme : kThemes) {
        script += std::string("theme:") + theme + "|";
        for (const char* page : kPages)
            script += std::string("adminpage:") + page + "|shot:admin_" + page + "_" + theme + "|";
    }
    script += "quit";
    Launch launch;
    launch.script = script;
    launch.display = sized_display(1280, 720);
    const Outcome run = folder.start(launch).wait(std::chrono::minutes(3));
    ASSERT_FALSE(run.timed_out) << run.output;
    ASSERT_EQ(run.exit_code, 0) << run.output;

    EXPECT_EQ(read_bmp(folder.shots() / "admin_first_login.bmp").width(), 1280);
    for (const char* theme : kThemes) {
        for (const char* page : kPages) {
            const Bmp shot = read_bmp(folder.shots() / ("admin_" + std::string(page) + "_" + theme + ".bmp"));
            EXPECT_EQ(shot.width(), 1280) << page << theme;
            EXPECT_EQ(shot.height(), 720) << page << theme;
        }
    }
    EXPECT_EQ(query(folder.database(), "SELECT count(*) FROM audit WHERE what='관리자 로그인'"),
              (std::vector<std::vector<std::string>>{{"1"}}));
}

}  // namespace
}  // namespace pomi::e2e
