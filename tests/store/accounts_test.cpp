/*
 * Tests the store's admin accounts: login, password changes, adding, resetting and deleting, and
 * the audit row each action writes or must not write. audits counts every audit row, so a failed
 * action can be shown to add none. last_audit reads the newest row of the fixture's day, stamped
 * 10:00:00.
 */
#include "core/src/text.h"
#include "store_fixture.h"

namespace pomi::test {
namespace {

class AccountsTest : public StoreTest {
protected:
    std::int64_t audits() { return count("SELECT count(*) FROM audit"); }
    // audit_log lists the newest row first, so element 0 is the latest; at throws if the day has
    // no rows.
    AuditLogRow last_audit() { return s().audit_log("2026-11-22", "2026-11-22").at(0); }
};

// Unknown names, wrong passwords and names that differ only in case all give one text and write no
// audit row.
TEST_F(AccountsTest, WrongPasswordAndUnknownNameLookTheSame) {
    EXPECT_EQ(s().login("admin", "nope").error().text(), "아이디나 비밀번호가 틀려요");
    EXPECT_EQ(s().login("nobody", "lotus").error().text(), "아이디나 비밀번호가 틀려요");
    EXPECT_EQ(s().login("Admin", "lotus").error().text(), "아이디나 비밀번호가 틀려요");
    EXPECT_EQ(audits(), 0);
    // login's value is true while the password still has to be changed. It is true with the
    // initial password and false after change_password.
    EXPECT_EQ(s().login("admin", "lotus").value(), true);
    EXPECT_EQ(last_audit(), (AuditLogRow{"2026-11-22 10:00:00", "관리자", "관리자 로그인", "", "", "", ""}));
}

// Length is counted in characters, not bytes. The initial password is refused only as spelled:
// "LOTUS" passes.
TEST_F(AccountsTest, NewPasswordRules) {
    const struct {
        const char* password;
        const char* error;  // nullptr: accepted
    } cases[] = {
        {"abc", "비밀번호는 4자 이상이어야 해요"},
        {"가나다", "비밀번호는 4자 이상이어야 해요"},  // nine bytes, three characters
        {"lotus", "처음 비밀번호(lotus)는 다시 쓸 수 없어요"},
        {"LOTUS", nullptr},
        {"가나다라", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        auto r = s().change_password("admin", c.password);
        if (c.error) {
            ASSERT_FALSE(r.has_value());
            EXPECT_EQ(r.error().text(), c.error);
        } else {
            ASSERT_TRUE(r.has_value()) << r.error().text();
            EXPECT_EQ(s().login("admin", c.password).value(), false);
        }
    }
    // An unknown account name succeeds and changes nothing.
    EXPECT_TRUE(s().change_password("ghost", "abcd").has_value());  // no row, no complaint

    // The initial password is a setting; its refusal text names it.
    ASSERT_TRUE(s().set_setting("initial_password", "tulip").has_value());
    // Once the setting names tulip, tulip is the refused password and lotus becomes allowed.
    EXPECT_EQ(s().change_password("admin", "tulip").error().text(), "처음 비밀번호(tulip)는 다시 쓸 수 없어요");
    EXPECT_TRUE(s().change_password("admin", "lotus").has_value());
}

// Each change draws a new salt, so even the same password gives a different salt || hash.
TEST_F(AccountsTest, SamePasswordTwiceGetsTwoSaltsAndHashes) {
    ASSERT_TRUE(s().change_password("admin", "abcd").has_value());
    auto row = [&] {
        auto st = db().prepare("SELECT salt || hash FROM users WHERE name='admin'");
        EXPECT_TRUE(st && st->step().value_or(false));
        return st->column_text(0).value_or("");
    };
    const std::string first = row();
    ASSERT_TRUE(s().change_password("admin", "abcd").has_value());
    EXPECT_NE(row(), first);
}

// Names are trimmed, and U+3000 counts as blank. They must be 1 to 20 characters. "master" is
// refused in any case after trimming. The duplicate check is case-sensitive, so "Kim" stands
// beside "kim".
TEST_F(AccountsTest, AddingAccounts) {
    const struct {
        const char* name;
        const char* error;
    } cases[] = {
        {"  kim  ", nullptr},
        {"", "아이디는 1~20자"},
        {" \u3000 ", "아이디는 1~20자"},
        {"abcdefghijklmnopqrstu", "아이디는 1~20자"},
        {"가나다라마바사아자차카타파하가나다라마바", nullptr},  // 20 characters
        {"master", "master 는 쓸 수 없는 아이디예요"},
        {" MaStEr ", "master 는 쓸 수 없는 아이디예요"},
        {"masters", nullptr},
        {"kim", "'kim' 는 이미 있어요"},
        {"Kim", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t rows = audits();
        auto r = s().add_account(c.name);
        if (c.error) {
            ASSERT_FALSE(r.has_value());
            EXPECT_EQ(r.error().text(), c.error);
            EXPECT_EQ(audits(), rows);
        } else {
            ASSERT_TRUE(r.has_value()) << r.error().text();
            EXPECT_EQ(last_audit().what, "관리자 계정 추가");
            EXPECT_EQ(last_audit().after, trim(c.name));
        }
    }
    // The list comes back in byte order ("Kim" < "admin" < "kim" < "masters" < Hangul), and every
    // account must change its password.
    const auto list = s().accounts();
    std::vector<std::string> names;
    for (const auto& a : list) {
        names.push_back(a.name);
        EXPECT_TRUE(a.must_change);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Kim", "admin", "kim", "masters",
                                               "가나다라마바사아자차카타파하가나다라마바"}));
    EXPECT_EQ(s().login("kim", "lotus").value(), true);
}

// Only a name another account holds reads "이미 있어요"; any other failed
// INSERT says what failed.
TEST_F(AccountsTest, AnAddThatFailsForAnotherReasonSaysSoNotThatTheNameIsTaken) {
    // A trigger makes the INSERT fail for a reason other than a taken name.
    ASSERT_TRUE(db().exec("CREATE TRIGGER refuse BEFORE INSERT ON users BEGIN "
                          "SELECT RAISE(ABORT, 'no room for accounts'); END")
                    .has_value());
    const std::int64_t rows = audits();
    const Status added = s().add_account("kim");
    ASSERT_FALSE(added);
    EXPECT_EQ(added.error().text(), "계정 추가 실패: no room for accounts");
    EXPECT_EQ(audits(), rows);
    ASSERT_TRUE(db().exec("DROP TRIGGER refuse").has_value());
    // With the trigger gone, a real duplicate gives the name-taken text.
    EXPECT_EQ(s().add_account("admin").error().text(), "'admin' 는 이미 있어요");
}

// A reset returns the account to the initial password. Deleting is allowed even for the last
// account. Unknown names give an error for both.
TEST_F(AccountsTest, ResetAndDelete) {
    ASSERT_TRUE(s().change_password("admin", "abcd").has_value());
    ASSERT_TRUE(s().reset_password("admin").has_value());
    EXPECT_EQ(last_audit(), (AuditLogRow{"2026-11-22 10:00:00", "마스터", "관리자 비밀번호 초기화", "", "", "admin", ""}));
    EXPECT_EQ(s().login("admin", "lotus").value(), true);
    EXPECT_EQ(s().reset_password("ghost").error().text(), "없는 계정이에요");
    EXPECT_EQ(s().delete_account("ghost").error().text(), "없는 계정이에요");
    ASSERT_TRUE(s().delete_account("admin").has_value());  // even the last one
    EXPECT_EQ(last_audit(), (AuditLogRow{"2026-11-22 10:00:00", "마스터", "관리자 계정 지움", "", "admin", "", ""}));
    EXPECT_TRUE(s().accounts().empty());
}

}  // namespace
}  // namespace pomi::test
