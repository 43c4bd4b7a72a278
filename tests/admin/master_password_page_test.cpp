// The master password page of a real App bound to a local HTTPS server with
// a test authority (verification on): the master logs in through the server,
// fills the page and clicks "서버에 바꾸기"; the request blocks the frame that
// carries the click's command until the server answers.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "app/online_services.h"
#include "online/master_request.h"
#include "tests/admin/admin_frame_fixture.h"
#include "tests/online/online_fixture.h"

namespace pomi {
namespace {

class MasterPasswordPageTest : public AdminFrameTest {
protected:
    // The program's online services bound to `config`; the master login
    // answers within the frame that starts it.
    void use_server(const OnlineConfig& config) {
        add_online_services(h.services, config, std::nullopt);
        h.answer_at_once();
    }

    // The master after a login whose password is still the initial one: the
    // page opens by itself.
    void log_in_master() {
        log_in("master", "pepper");
        ASSERT_TRUE(session().master) << toast();
        ASSERT_EQ(shown_tab(session()), AdminTab::Password);
        ASSERT_TRUE(shows("서버에 바꾸기"));
    }

    void fill(const std::string& current, const std::string& next, const std::string& again) {
        PasswordForm& form = admin().forms.password;
        form.master_current_password = current;
        form.new_password = next;
        form.new_password_again = again;
    }

    int audit_rows(const std::string& what) {
        int n = 0;
        for (const AuditLogRow& row : h.app().store.audit_log("2026-12-11", "2026-12-11")) n += row.what == what;
        return n;
    }
};

// A server whose master logins succeed with the initial password still in use,
// and whose password change answers what the test sets.
class PasswordServer {
public:
    PasswordServer() {
        server.http().Post(std::string(MASTER_LOGIN_PATH), [this](const httplib::Request& request, httplib::Response& res) {
            const std::string payload = test::master_payload(test::nonce_of(request), R"(,"initial":true)");
            res.set_content(test::token_answer(test::make_ticket(keys.ticket, payload)), "application/json");
        });
        server.http().Post(std::string(MASTER_PASSWORD_PATH), [this](const httplib::Request& request, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            sent_ = request.body;
            res.status = status_;
            if (!body_.empty()) res.set_content(body_, "application/json");
        });
    }
    void answer(int status, std::string body) {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
    }
    std::string sent() {
        std::lock_guard lock(mutex_);
        return sent_;
    }
    int changes() const { return server.hits(std::string(MASTER_PASSWORD_PATH)); }

    test::TestKeys keys;
    test::TestServer server;

private:
    std::mutex mutex_;
    int status_ = 204;
    std::string body_;
    std::string sent_;
};

TEST_F(MasterPasswordPageTest, RefusalsKeepTheFormAndASuccessEmptiesIt) {
    PasswordServer online;
    use_server(test::test_config(online.server, online.keys));
    log_in_master();
    EXPECT_EQ(toast(), "마스터로 들어왔어요 — 처음 비밀번호(pepper)를 바꿔 주세요");

    const struct {
        const char* again;
        int status;
        const char* body;
        const char* toast;
        int requests;
    } refusals[] = {
        {"new-master-pw ", 204, "", "새 비밀번호 두 칸이 달라요", 0},  // no request at all
        {"new-master-pw", 401, R"({"error":"지금 비밀번호가 달라요"})", "지금 비밀번호가 달라요", 1},
        {"new-master-pw", 500, "", kRefusedText, 2},
        {"new-master-pw", 302, "", kRefusedText, 3},  // a redirect is not followed and not a success
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.toast);
        online.answer(r.status, r.body);
        fill("pepper", "new-master-pw", r.again);
        const PasswordForm typed = admin().forms.password;
        click("서버에 바꾸기");
        EXPECT_EQ(toast(), r.toast);
        EXPECT_TRUE(h.app().ui.toast->is_error);
        EXPECT_EQ(online.changes(), r.requests);
        EXPECT_EQ(admin().forms.password, typed);
        EXPECT_EQ(shown_tab(session()), AdminTab::Password);
        EXPECT_TRUE(session().master);
        EXPECT_EQ(audit_rows("마스터 비밀번호 변경"), 0);
    }

    online.answer(204, "");
    fill("pepper", "new-master-pw", "new-master-pw");
    click("서버에 바꾸기");
    EXPECT_EQ(toast(), "마스터 비밀번호를 바꿨어요");
    EXPECT_FALSE(h.app().ui.toast->is_error);
    EXPECT_EQ(online.sent(), R"({"new":"new-master-pw","old":"pepper"})");
    EXPECT_EQ(admin().forms.password, PasswordForm{});
    EXPECT_EQ(audit_rows("마스터 비밀번호 변경"), 1);
    // The accounts page follows, still in the master's session.
    EXPECT_EQ(shown_tab(session()), AdminTab::Accounts);
    EXPECT_TRUE(shows("비밀번호 초기화"));
    EXPECT_FALSE(shows("서버에 바꾸기"));
}

TEST_F(MasterPasswordPageTest, AnUnreachableServerKeepsTheFormAndTheSession) {
    test::TestKeys keys;
    std::string origin;
    {
        test::TestServer gone;
        origin = gone.origin();
    }
    test::TestServer unused;
    OnlineConfig config = test::test_config(unused, keys);
    config.origin = origin;  // nothing listens there any more
    use_server(config);
    // The login was answered before the server went away.
    h.services.master_login = [](const std::string&) { return LoginResult::success(true); };
    log_in_master();

    fill("pepper", "new-master-pw", "new-master-pw");
    const PasswordForm typed = admin().forms.password;
    click("서버에 바꾸기");
    EXPECT_EQ(toast(), kNoConnectionText);
    EXPECT_TRUE(h.app().ui.toast->is_error);
    EXPECT_EQ(admin().forms.password, typed);
    EXPECT_EQ(shown_tab(session()), AdminTab::Password);
    EXPECT_TRUE(session().master);
    EXPECT_EQ(audit_rows("마스터 비밀번호 변경"), 0);
}

}  // namespace
}  // namespace pomi
