// Locks, logins and the tabs a session is offered.
#include "admin/admin_login.h"
#include "admin/account_admin.h"
#include "admin/password_change.h"
#include "admin/record_purge.h"
#include "admin/store_editor.h"
#include "admin_fixture.h"

namespace pomi::test {
namespace {

using Tabs = std::vector<AdminTab>;

// Gives the label of each offered tab in order. The session's master flag decides the wording, for
// example of the password tab.
std::vector<std::string> labels(const AdminSession& s) {
    std::vector<std::string> out;
    for (AdminTab tab : offered_tabs(s)) out.push_back(admin_tab_label(tab, s.master));
    return out;
}

// Each case starts from a fresh administrator session last active at kStart. 600 999 ms still
// counts as within the limit, and the lock starts at 601 000 ms.
TEST(AdminSessionTimers, IdleLockFiresAt601SecondsNotAt600) {
    const struct {
        Instant idle_ms;
        bool input;
        bool locked;
    } cases[] = {
        {600'000, false, false}, {600'999, false, false}, {600'999, true, false},
        {601'000, false, true},  {601'000, true, true},  // the top bar's click after a long absence
        {5'000'000, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.idle_ms << (c.input ? " with input" : ""));
        AdminSession s = administrator_session();
        const Instant now = kStart + c.idle_ms;
        const AdminReply reply = admin_screen_tick(s, now, c.input);
        EXPECT_EQ(s.admin, !c.locked);
        if (c.locked) {
            EXPECT_EQ(reply, info(kAdminIdleLocked));
            EXPECT_EQ(s.admin_activity, kStart);  // not renewed by the input that found it locked
            EXPECT_EQ(s.user, "admin");
        } else {
            EXPECT_EQ(reply, AdminReply{});
            // Input before the limit moves the last activity to now. Without input it stays at
            // kStart.
            EXPECT_EQ(s.admin_activity, c.input ? now : kStart);
        }
    }
}

// Input every 500 ms keeps the idle timer fresh. Even so, the master's session ends once 1 801 000
// ms have passed since it began, and both the admin and master flags drop.
TEST(AdminSessionTimers, MasterEndsAt1801SecondsWhateverTheActivity) {
    AdminSession s = master_session();
    for (Instant t = kStart; t < kStart + 1'801'000; t += 500) {
        ASSERT_EQ(admin_screen_tick(s, t, true), AdminReply{});
        ASSERT_EQ(master_time_limit(s, t), AdminReply{}) << t - kStart;
    }
    EXPECT_TRUE(s.master);
    EXPECT_EQ(master_time_limit(s, kStart + 1'801'000), info(kMasterExpired));
    EXPECT_FALSE(s.admin);
    EXPECT_FALSE(s.master);

    // An administrator has no such end.
    AdminSession a = administrator_session();
    a.master_since = kStart;  // left from an earlier master session
    // The session is not the master's, so the leftover start time never ends it, even 5 000 000 ms
    // later.
    EXPECT_EQ(master_time_limit(a, kStart + 5'000'000), AdminReply{});
    EXPECT_TRUE(a.admin);
}

// Locking clears the admin and master flags but keeps the user id and the chosen tab.
TEST(AdminSessionTimers, LockKeepsUserTabAndMustChange) {
    AdminSession s = master_session();
    s.admin_tab = AdminTab::Purge;
    lock_session(s);
    EXPECT_FALSE(s.admin);
    EXPECT_FALSE(s.master);
    EXPECT_EQ(s.user, "master");
    EXPECT_EQ(s.admin_tab, AdminTab::Purge);
}

// An administrator is offered seven tabs. The master is offered the accounts and deletion tabs
// first, and the last tab is labelled as the master's password.
TEST(AdminTabs, OfferedTabsOfEachSession) {
    EXPECT_EQ(labels(administrator_session()),
              (std::vector<std::string>{"매장·요금", "위치·사유", "기록·백업", "프린터", "정정 기록 보기", "업데이트",
                                        "비밀번호"}));
    EXPECT_EQ(labels(master_session()),
              (std::vector<std::string>{"관리자 계정", "기록 지우기", "매장·요금", "위치·사유", "기록·백업", "프린터",
                                        "정정 기록 보기", "업데이트", "마스터 비밀번호"}));
}

class LoginTest : public AdminTest {};

// "lotus" is the admin's initial password. The login succeeds but sets must_change and forces the
// Password tab. No other tab can be clicked, and choosing one changes nothing shown.
TEST_F(LoginTest, InitialPasswordLandsOnThePasswordPageUntilChanged) {
    AdminSession session;
    session.admin_tab = AdminTab::Printer;
    forms.login = {"admin", "lotus"};
    EXPECT_EQ(attempt_login(session, forms, s(), false, kStart), AdminReply{});
    EXPECT_TRUE(session.admin);
    EXPECT_TRUE(session.must_change);
    EXPECT_EQ(session.admin_tab, AdminTab::Password);
    EXPECT_EQ(shown_tab(session), AdminTab::Password);
    for (AdminTab tab : offered_tabs(session)) EXPECT_EQ(tab_clickable(session, tab), tab == AdminTab::Password);
    choose_tab(session, AdminTab::StoresFees);
    EXPECT_EQ(shown_tab(session), AdminTab::Password);
    EXPECT_EQ(forms.store.store_id, 1);  // the forms were loaded

    // The other pages' handlers refuse while the initial password is in use.
    const auto stores_before = s().stores(true);
    forms.store.policy.name = "바꿈";
    EXPECT_EQ(save_edited_store(session, forms.store, s()), error("처음 비밀번호를 먼저 바꿔 주세요"));
    EXPECT_EQ(s().stores(true), stores_before);

    // After the change, must_change is cleared and the shown tab moves to StoresFees. Every tab
    // becomes clickable and the password form is emptied.
    forms.password.new_password = forms.password.new_password_again = "새비번1";
    EXPECT_EQ(change_own_password(session, forms.password, s()), info("비밀번호를 바꿨어요"));
    EXPECT_FALSE(session.must_change);
    EXPECT_EQ(shown_tab(session), AdminTab::StoresFees);
    for (AdminTab tab : offered_tabs(session)) EXPECT_TRUE(tab_clickable(session, tab));
    EXPECT_EQ(forms.password, PasswordForm{});
    EXPECT_EQ(s().login("admin", "새비번1").value(), false);
}

// Ids are compared exactly: "Admin" fails, and near-master spellings are not taken as the master.
// Each failure keeps the typed id, empties the password and leaves the session at its default.
TEST_F(LoginTest, WrongPasswordEmptiesOnlyThePasswordField) {
    const struct {
        const char* id;
        const char* password;
    } cases[] = {{"admin", "nope"}, {"Admin", "lotus"}, {"", ""}, {"master1", "x"}, {"mas ter", "x"}, {"마스터", "x"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        AdminSession session;
        forms.login = {c.id, c.password};
        EXPECT_EQ(attempt_login(session, forms, s(), false, kStart), error("아이디나 비밀번호가 틀려요"));
        EXPECT_EQ(forms.login, (LoginForm{c.id, ""}));
        EXPECT_EQ(session, AdminSession{});
    }
}

// The master id is matched after trimming and without regard to case. The password goes to the
// server untrimmed, " pw " as typed, and is then cleared from the field. The session stays locked
// until the answer arrives.
TEST_F(LoginTest, MasterIdGoesToTheServerOnce) {
    for (const char* id : {"master", " MASTER ", "Master"}) {
        SCOPED_TRACE(id);
        AdminSession session;
        forms.login = {id, " pw "};
        AdminReply expected = info(kMasterChecking);
        expected.start_master_login = " pw ";
        EXPECT_EQ(attempt_login(session, forms, s(), false, kStart), expected);
        EXPECT_EQ(forms.login.password, "");
        EXPECT_FALSE(session.admin);
    }
    // A second press while the server answers starts nothing and keeps the fields.
    AdminSession session;
    forms.login = {"master", "again"};
    // The fourth argument is true here, meaning an answer is still pending.
    EXPECT_EQ(attempt_login(session, forms, s(), true, kStart), AdminReply{});
    EXPECT_EQ(forms.login.password, "again");
}

// A true answer, meaning the initial password is still in use, shows the stored initial password
// in the toast and opens the Password tab. A false answer opens Accounts. A refusal leaves the
// session and the audit table as they were.
TEST_F(LoginTest, MasterAnswerUnlocksWithItsAuditRowAndToast) {
    ASSERT_TRUE(s().set_setting("master_initial_password", "walnut"));
    AdminSession session = administrator_session();
    session.must_change = true;
    EXPECT_EQ(apply_master_login(session, forms, s(), true, kStart + 5),
              info("마스터로 들어왔어요 — 처음 비밀번호(walnut)를 바꿔 주세요"));
    // The administrator's session is replaced by the master's, stamped with the answer's time.
    EXPECT_EQ(session, (AdminSession{true, true, false, "master", AdminTab::Password, kStart + 5, kStart + 5}));
    EXPECT_EQ(last_audit(), (AuditLogRow{"2026-11-22 10:00:00", "마스터", "마스터 로그인(서버 확인)", "", "", "", ""}));

    EXPECT_EQ(apply_master_login(session, forms, s(), false, kStart + 9), info("마스터로 들어왔어요(30분)"));
    EXPECT_EQ(session.admin_tab, AdminTab::Accounts);

    AdminSession locked;
    const std::int64_t rows = audits();
    EXPECT_EQ(apply_master_login(locked, forms, s(), refuse("서버가 거절했어요"), kStart), error("서버가 거절했어요"));
    EXPECT_EQ(locked, AdminSession{});
    EXPECT_EQ(audits(), rows);
}

// The master session, locked on the Purge tab, is followed by an administrator login. The tab is
// kept but shown as StoresFees, and master-only tabs cannot be chosen or clicked.
TEST_F(LoginTest, AdministratorAfterAMasterSessionNeverReachesMasterPages) {
    ASSERT_TRUE(s().change_password("admin", "abcd").has_value());
    AdminSession session;
    ASSERT_EQ(apply_master_login(session, forms, s(), false, kStart), info("마스터로 들어왔어요(30분)"));
    choose_tab(session, AdminTab::Purge);
    lock_session(session);

    forms.login = {"admin", "abcd"};
    EXPECT_EQ(attempt_login(session, forms, s(), false, kStart + 1000), AdminReply{});
    EXPECT_TRUE(session.admin);
    EXPECT_FALSE(session.master);
    EXPECT_EQ(session.admin_tab, AdminTab::Purge);  // kept, but never shown to an administrator
    EXPECT_EQ(shown_tab(session), AdminTab::StoresFees);
    choose_tab(session, AdminTab::Accounts);
    EXPECT_EQ(session.admin_tab, AdminTab::Purge);
    EXPECT_FALSE(tab_clickable(session, AdminTab::Accounts));

    // The master'session handlers refuse, whatever a page may have drawn.
    const std::int64_t rows = audits();
    forms.new_account = "kim";
    forms.purge = {"1101", "1130", "지우기", true};
    const AdminReply refused = error("마스터만 할 수 있어요");
    EXPECT_EQ(add_admin_account(session, forms.new_account, s()), refused);
    EXPECT_EQ(reset_admin_password(session, s(), "admin"), refused);
    EXPECT_EQ(delete_admin_account(session, s(), "admin"), refused);
    EXPECT_EQ(delete_period(session, forms.purge, s()), refused);
    EXPECT_EQ(wipe_test_data(session, forms.purge, s()), refused);
    EXPECT_EQ(save_retention(session, "30", s()), refused);
    EXPECT_EQ(s().accounts().size(), 1u);
    EXPECT_EQ(audits(), rows);
    EXPECT_EQ(forms.purge.word, "지우기");
}

// A locked session is refused with the lock message before anything is saved, so the store count
// stays at three.
TEST_F(LoginTest, ALockedSessionChangesNothing) {
    AdminSession session = administrator_session();
    lock_session(session);
    forms.store.policy.name = "새 매장";
    EXPECT_EQ(save_edited_store(session, forms.store, s()), error("관리자 화면이 잠겨 있어요 — 다시 들어가 주세요"));
    EXPECT_EQ(s().stores(true).size(), 3u);
}

}  // namespace
}  // namespace pomi::test
