// The master's account page and the two password forms.
#include "admin/account_admin.h"
#include "admin/password_change.h"
#include "admin_fixture.h"

namespace pomi::test {
namespace {

// Relies on the fixture's master and admin sessions, store, audit counters and write refusals.
class AccountsTest : public AdminTest {};

TEST_F(AccountsTest, AddResetDeleteEachWithItsAuditRow) {
    ASSERT_TRUE(s().set_setting("initial_password", "tulip"));
    // The blanks stay in the message, but the account logs in as "kim", and the field is cleared
    // on success.
    std::string typed = " kim ";
    EXPECT_EQ(add_admin_account(master, typed, s()), info("' kim ' 관리자를 만들었어요"));
    EXPECT_EQ(typed, "");
    // An added account's name goes in the audit row's sixth column; a deleted one's goes in the
    // fifth.
    EXPECT_EQ(last_audit(), (AuditLogRow{"2026-11-22 10:00:00", "마스터", "관리자 계정 추가", "", "", "kim", ""}));
    EXPECT_EQ(s().login("kim", "tulip").value(), true);

    // Changing the password first shows that the reset brings back the initial one.
    ASSERT_TRUE(s().change_password("kim", "abcd").has_value());
    EXPECT_EQ(reset_admin_password(master, s(), "kim"), info("'kim' 비밀번호를 tulip 으로 되돌렸어요"));
    EXPECT_EQ(last_audit(), (AuditLogRow{"2026-11-22 10:00:00", "마스터", "관리자 비밀번호 초기화", "", "", "kim", ""}));
    EXPECT_EQ(s().login("kim", "tulip").value(), true);

    EXPECT_EQ(delete_admin_account(master, s(), "kim"), info("'kim' 계정을 지웠어요"));
    EXPECT_EQ(last_audit(), (AuditLogRow{"2026-11-22 10:00:00", "마스터", "관리자 계정 지움", "", "kim", "", ""}));
    // After the delete only "admin" remains, still flagged true.
    EXPECT_EQ(s().accounts(), (std::vector<AdminAccount>{{"admin", true}}));

    EXPECT_EQ(accounts_note(s().initial_password()),
              "관리자는 요금 정책·설정을 고쳐요. 비밀번호를 잊으면 '초기화'로 tulip 으로 되돌려요(첫 로그인 때 바꾸게).");
    EXPECT_EQ(add_account_label(s().initial_password()), "추가(처음 비밀번호 tulip)");
}

// Each refusal quotes the store's text, leaves the typed field untouched and writes no audit row.
TEST_F(AccountsTest, RefusalsShowTheStoreTextAndKeepTheField) {
    const std::int64_t rows = audits();
    const struct {
        const char* typed;
        const char* error;
    } cases[] = {{"admin", "'admin' 는 이미 있어요"},
                 {" MASTER ", "master 는 쓸 수 없는 아이디예요"},
                 {"   ", "아이디는 1~20자"}};
    for (const auto& c : cases) {
        std::string typed = c.typed;
        EXPECT_EQ(add_admin_account(master, typed, s()), error(c.error));
        EXPECT_EQ(typed, c.typed);
    }
    EXPECT_EQ(reset_admin_password(master, s(), "ghost"), error("없는 계정이에요"));
    EXPECT_EQ(delete_admin_account(master, s(), "ghost"), error("없는 계정이에요"));
    EXPECT_EQ(audits(), rows);
}

// With audit writes refused, the add and the delete both fail and the account list stays as it
// was.
TEST_F(AccountsTest, AFailedAuditRowUndoesTheAccountChange) {
    refuse_writes("audit");
    std::string typed = "kim";
    EXPECT_EQ(add_admin_account(master, typed, s()), error("refused"));
    EXPECT_EQ(delete_admin_account(master, s(), "admin"), error("refused"));
    EXPECT_EQ(s().accounts(), (std::vector<AdminAccount>{{"admin", true}}));
}

// Each refused change leaves the form and must_change as they were; the initial password here is
// lotus.
TEST_F(AccountsTest, OwnPasswordChecksAndTexts) {
    AdminSession session = administrator_session();
    session.must_change = true;
    session.admin_tab = AdminTab::Password;
    const struct {
        const char* first;
        const char* again;
        const char* error;
    } cases[] = {
        {"abcd", "abcd ", "두 칸이 달라요"},
        {"", "", "비밀번호는 4자 이상이어야 해요"},
        {"abc", "abc", "비밀번호는 4자 이상이어야 해요"},
        {"lotus", "lotus", "처음 비밀번호(lotus)는 다시 쓸 수 없어요"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        PasswordForm form{c.first, c.again, ""};
        EXPECT_EQ(change_own_password(session, form, s()), error(c.error));
        EXPECT_EQ(form, (PasswordForm{c.first, c.again, ""}));
        EXPECT_TRUE(session.must_change);
    }
    EXPECT_EQ(initial_password_notice(s().initial_password()), "처음 비밀번호(lotus)를 먼저 바꿔야 다른 칸을 쓸 수 있어요");

    // A four-character Hangul password passes; success moves the tab to StoresFees and clears
    // must_change in the session and in the store.
    PasswordForm form{"가나다라", "가나다라", ""};
    EXPECT_EQ(change_own_password(session, form, s()), info("비밀번호를 바꿨어요"));
    EXPECT_EQ(last_audit(), (AuditLogRow{"2026-11-22 10:00:00", "관리자", "비밀번호 변경", "", "", "", ""}));
    EXPECT_EQ(session.admin_tab, AdminTab::StoresFees);
    EXPECT_FALSE(session.must_change);
    EXPECT_EQ(s().accounts(), (std::vector<AdminAccount>{{"admin", false}}));
}

// The server call is a lambda that records each (current, next) pair and returns whatever answer
// holds.
TEST_F(AccountsTest, MasterPasswordGoesThroughTheServerCall) {
    std::vector<std::pair<std::string, std::string>> calls;
    Status answer = refuse("서버에 연결이 안 돼요 — 마스터는 인터넷이 될 때만 들어가요");
    const MasterPasswordChange change = [&](std::string_view current, std::string_view next) {
        calls.emplace_back(current, next);
        return answer;
    };
    const std::int64_t rows = audits();

    PasswordForm form{"new password", "new passwor", "old"};
    // A mismatch of the two new fields is caught before any call is made.
    EXPECT_EQ(change_master_password(master, form, s(), change), error("새 비밀번호 두 칸이 달라요"));
    EXPECT_TRUE(calls.empty());

    form.new_password_again = "new password";
    // The server's refusal is shown as given, the form is kept, and no audit row is written.
    EXPECT_EQ(change_master_password(master, form, s(), change), error(answer.error().text()));
    EXPECT_EQ(form, (PasswordForm{"new password", "new password", "old"}));
    EXPECT_EQ(audits(), rows);

    answer = ok();
    master.admin_tab = AdminTab::Password;
    EXPECT_EQ(change_master_password(master, form, s(), change), info("마스터 비밀번호를 바꿨어요"));
    // The call receives the current password first, then the new one; the form is emptied and the
    // tab moves to Accounts.
    EXPECT_EQ(calls.back(), (std::pair<std::string, std::string>{"old", "new password"}));
    EXPECT_EQ(form, PasswordForm{});
    EXPECT_EQ(master.admin_tab, AdminTab::Accounts);
    EXPECT_EQ(last_audit(), (AuditLogRow{"2026-11-22 10:00:00", "마스터", "마스터 비밀번호 변경", "", "", "", ""}));

    // Only the master reaches the server.
    EXPECT_EQ(change_master_password(admin, form, s(), change), error("마스터만 할 수 있어요"));
    // Still two calls: the non-master attempt never reached the server.
    EXPECT_EQ(calls.size(), 2u);
}

}  // namespace
}  // namespace pomi::test
