// The administration session in the headless harness: the master login's
// answer, the master's 30 minutes and the script's administrator login.

#include <gtest/gtest.h>

#include <string>

#include "admin/admin_state.h"
#include "admin/register_admin.h"
#include "tests/support/app_harness.h"

namespace pomi {
namespace {

using testing::AppHarness;

// A success result of true marks a master still on the initial password. The setting is written
// after the first frame and before the login starts, and the toast quotes the value it holds.
TEST(AdminSession, MasterFirstLoginToastNamesTheInitialPasswordSetting) {
    AppHarness h;
    register_admin(h.registry);
    h.services.master_login = [](const std::string&) { return LoginResult::success(true); };
    h.answer_at_once();
    h.frame();
    ASSERT_TRUE(h.app().store.set_setting("master_initial_password", "basil"));
    h.app().start_master_login("secret");
    h.frame();
    ASSERT_TRUE(h.app().ui.toast);
    EXPECT_EQ(h.app().ui.toast->text, "마스터로 들어왔어요 — 처음 비밀번호(basil)를 바꿔 주세요");
}

TEST(AdminSession, MasterLoginOpensItsTabAndLocksAfter1801Seconds) {
    struct Case {
        bool initial;
        AdminTab tab;
        const char* toast;
    };
    // No setting is written in this test, so the initial-password toast quotes pepper, the value
    // the harness store reads. A master on the initial password opens the Password tab, and any
    // other master opens Accounts.
    for (const Case& c : {Case{true, AdminTab::Password, "마스터로 들어왔어요 — 처음 비밀번호(pepper)를 바꿔 주세요"},
                          Case{false, AdminTab::Accounts, "마스터로 들어왔어요(30분)"}}) {
            AppHarness h;
        register_admin(h.registry);
        h.services.master_login = [&](const std::string&) { return LoginResult::success(c.initial); };
        h.answer_at_once();
        h.frame();
        h.app().start_master_login("secret");
        h.frame();
        const AdminSession& s = admin_state(h.app()).session;
        EXPECT_TRUE(s.admin && s.master);
        EXPECT_EQ(s.user, "master");
        EXPECT_EQ(s.admin_tab, c.tab);
        ASSERT_TRUE(h.app().ui.toast);
        EXPECT_EQ(h.app().ui.toast->text, c.toast);

        // At 1,800 s after the login the session is still master. One more second ends both master
        // and admin and shows the lock toast.
        h.advance_seconds(1800);
        h.frame();
        EXPECT_TRUE(s.master);
        h.advance_seconds(1);
        h.frame();
        EXPECT_FALSE(s.master);
        EXPECT_FALSE(s.admin);
        EXPECT_EQ(h.app().ui.toast->text, "마스터 30분이 지나 잠갔어요");
        // Clearing the toast and drawing again shows that the lock announces itself once and not
        // on every frame.
        h.app().ui.toast.reset();
        h.frame();
        EXPECT_FALSE(h.app().ui.toast);  // said once
    }
}

// The failure's text becomes the toast unchanged and is marked as an error. The session stays
// locked.
TEST(AdminSession, AFailedMasterLoginIsAnErrorToastAsItCame) {
    AppHarness h;
    register_admin(h.registry);
    h.services.master_login = [](const std::string&) { return LoginResult::failure("서버가 거절했어요"); };
    h.answer_at_once();
    h.frame();
    h.app().start_master_login("x");
    h.frame();
    ASSERT_TRUE(h.app().ui.toast);
    EXPECT_TRUE(h.app().ui.toast->is_error);
    EXPECT_EQ(h.app().ui.toast->text, "서버가 거절했어요");
    EXPECT_FALSE(admin_state(h.app()).session.admin);
}

TEST(AdminSession, ScriptLoginOpensTheAdminScreenEitherWayAndUnlocksOnlyWithTheRightPassword) {
    // The script's login step is given 21 frames to run. A wrong password still switches to the
    // admin screen, and the toast check only rules out a toast that mentions login.
    AppHarness wrong({.script = "login:nope"});
    register_admin(wrong.registry);
    wrong.frames(21);
    EXPECT_EQ(wrong.app().ui.screen, Screen::Admin);
    EXPECT_FALSE(admin_state(wrong.app()).session.admin);
    EXPECT_FALSE(wrong.app().ui.toast && wrong.app().ui.toast->text.find("로그인") != std::string::npos);

    AppHarness right({.script = "login:lotus"});
    register_admin(right.registry);
    right.frame();
    // The master flag is set by hand after the first frame, so the script's later administrator
    // login can be seen to clear it.
    admin_state(right.app()).session.master = true;  // an administrator login ends a master session
    right.frames(20);
    const AdminSession& s = admin_state(right.app()).session;
    EXPECT_EQ(right.app().ui.screen, Screen::Admin);
    EXPECT_TRUE(s.admin);
    EXPECT_FALSE(s.master);
    EXPECT_EQ(s.user, "admin");
    EXPECT_TRUE(s.must_change);  // the initial password is still in use
    // must_change moves admin_tab itself to Password, not only the tab that is shown.
    EXPECT_EQ(s.admin_tab, AdminTab::Password);
}

}  // namespace
}  // namespace pomi
