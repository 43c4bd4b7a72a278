// What every request to the server trusts and refuses: the certificate chain
// and host name, proxies from the environment, redirects and plain http.
#include <gtest/gtest.h>

#include <cstdlib>

#include "online/master_login.h"
#include "online/master_password.h"
#include "online/master_request.h"
#include "online/update_check.h"
#include "tests/online/online_fixture.h"

namespace pomi {
namespace {

// One pair of ticket and update keys per test, shared by every server and configuration in it.
class Transport : public ::testing::Test {
protected:
    test::TestKeys keys;
};

TEST_F(Transport, OnlyTheConfiguredAuthorityForTheRightHostIsTrusted) {
    // Three servers with different TestPki certificates, each answering logins correctly, so any
    // refusal comes from the connection and not from the answer.
    test::TestServer good, other("other-server"), wrong_host("wrong-host");
    for (test::TestServer* s : {&good, &other, &wrong_host}) s->serve_logins(keys.ticket);

    EXPECT_EQ(master_login(test_config(good, keys), "pw"), LoginResult::success(false));

    OnlineConfig shipped = shipped_online_config();
    // The shipped configuration against its own origin must also end with no connection here.
    EXPECT_EQ(master_login(shipped, "pw"), LoginResult::failure(kNoConnectionText));
    shipped.origin = good.origin();  // the system's roots do not know the test authority
    shipped.ticket_key = keys.ticket.public_key();
    EXPECT_EQ(master_login(shipped, "pw"), LoginResult::failure(kNoConnectionText));

    // Certificates other than "server" are refused before any request reaches the server, as the
    // zero hit counts below confirm.
    EXPECT_EQ(master_login(test_config(other, keys), "pw"), LoginResult::failure(kNoConnectionText));
    EXPECT_EQ(master_login(test_config(wrong_host, keys), "pw"), LoginResult::failure(kNoConnectionText));
    OnlineConfig by_name = test_config(good, keys);
    // Swaps the host for localhost and keeps the port; the good certificate must accept that name
    // too.
    by_name.origin = "https://localhost:" + good.origin().substr(good.origin().rfind(':') + 1);
    EXPECT_EQ(master_login(by_name, "pw"), LoginResult::success(false));

    // Two logins reached the good server: the test_config one and the localhost one; the shipped
    // configuration was refused before any request was sent.
    EXPECT_EQ(good.hits(std::string(MASTER_LOGIN_PATH)), 2);
    EXPECT_EQ(other.hits(std::string(MASTER_LOGIN_PATH)), 0);
    EXPECT_EQ(wrong_host.hits(std::string(MASTER_LOGIN_PATH)), 0);
}

TEST_F(Transport, ProxyVariablesAreIgnored) {
    httplib::Server proxy;  // would see a CONNECT if a proxy were used
    int proxied = 0;
    proxy.set_pre_routing_handler([&](const httplib::Request&, httplib::Response&) {
        ++proxied;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    const int port = proxy.bind_to_any_port("127.0.0.1");
    std::thread listening([&] { proxy.listen_after_bind(); });
    const std::string address = "http://127.0.0.1:" + std::to_string(port);
    // Both spellings of each variable point at a counting plain-HTTP server, and they are unset
    // again before the checks.
    for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) setenv(name, address.c_str(), 1);

    test::TestServer server;
    server.serve_logins(keys.ticket);
    const LoginResult result = master_login(test_config(server, keys), "pw");

    for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(name);
    proxy.stop();
    listening.join();
    EXPECT_EQ(result, LoginResult::success(false));
    // No request at the proxy shows that the login went straight to the server.
    EXPECT_EQ(proxied, 0);
}

TEST_F(Transport, RedirectsAreNotFollowed) {
    test::TestServer server;
    // Each endpoint answers POST and GET with a redirect to a /moved path that has no handler.
    for (std::string_view path : {MASTER_LOGIN_PATH, MASTER_PASSWORD_PATH, UPDATE_MANIFEST_PATH}) {
        const std::string target = "/moved" + std::string(path);
        server.http().Post(std::string(path), [=](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(target, 307);
        });
        server.http().Get(std::string(path), [=](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(target, 302);
        });
    }
    const OnlineConfig config = test_config(server, keys);

    // Each caller turns the redirect into its own form error or refusal; the zero hits at /moved
    // show that no second request was made.
    EXPECT_EQ(master_login(config, "pw"), LoginResult::failure(kLoginAnswerFormText));
    EXPECT_EQ(change_master_password(config, "old", "new"), Status(refuse(kRefusedText)));
    const UpdateCheckResult update = check_for_update(config, "/nonexistent");
    ASSERT_TRUE(std::holds_alternative<UpdateFailed>(update));
    EXPECT_TRUE(std::get<UpdateFailed>(update).error.starts_with("목록 형식 오류: ")) << std::get<UpdateFailed>(update).error;
    for (std::string_view path : {MASTER_LOGIN_PATH, MASTER_PASSWORD_PATH, UPDATE_MANIFEST_PATH})
        EXPECT_EQ(server.hits("/moved" + std::string(path)), 0) << path;
}

TEST_F(Transport, PlainHttpIsNeverUsed) {
    // A plain server that would answer a login, so a failure shows that the http origin itself is
    // refused.
    httplib::Server plain;
    plain.Post(std::string(MASTER_LOGIN_PATH), [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"token":"x.y"})", "application/json");
    });
    const int port = plain.bind_to_any_port("127.0.0.1");
    std::thread listening([&] { plain.listen_after_bind(); });
    test::TestServer unused;
    OnlineConfig config = test_config(unused, keys);
    config.origin = "http://127.0.0.1:" + std::to_string(port);

    EXPECT_EQ(master_login(config, "pw"), LoginResult::failure(kNoConnectionText));
    EXPECT_EQ(change_master_password(config, "a", "b"), Status(refuse(kNoConnectionText)));
    // The update check names the non-https origin in its own error text.
    EXPECT_EQ(check_for_update(config, "/nonexistent"),
              UpdateCheckResult(UpdateFailed{"연결 안 됨: https 주소가 아니에요"}));
    plain.stop();
    listening.join();
}

}  // namespace
}  // namespace pomi
