/*
 * Drives change_master_password against a local HTTPS test server whose password handler answers
 * with the status, body and content type of the current table row. The handler keeps the last
 * request body and Content-Type, so after the loop the test can check the exact JSON that was
 * sent. A 2xx answer counts as a change whatever its body. Any other status is a refusal: it
 * carries the JSON "error" text when there is one, and the fixed refusal text otherwise. Two
 * further tests cover a huge refusal body and a server that no longer listens.
 */
#include "online/master_password.h"

#include <gtest/gtest.h>

#include "online/master_request.h"
#include "tests/online/online_fixture.h"

namespace pomi {
namespace {

TEST(MasterPassword, OnlyATwoHundredAnswerIsAChange) {
    const struct {
        int status;
        const char* body;
        const char* type;
        Status result;
    } cases[] = {
        {204, "", "text/plain", ok()},
        {200, "<html>fine</html>", "text/html", ok()},
        {200, "{}", "application/json", ok()},
        {401, R"({"error":"지금 비밀번호가 달라요"})", "application/json", refuse("지금 비밀번호가 달라요")},
        {401, "<html>no</html>", "text/html", refuse(kRefusedText)},
        {400, R"({"error":""})", "application/json", refuse("")},
        {302, R"({"error":"옮겼어요"})", "application/json", refuse("옮겼어요")},
        {304, "", "text/plain", refuse(kRefusedText)},
    };
    test::TestServer server;
    test::TestKeys keys;
    int status = 0;
    std::string body, type, sent, content_type;
    // The handler reads status, body and type by reference, so each loop pass sets them before
    // calling; an empty body leaves the answer without content, as the 204 and 304 rows need.
    server.http().Post(std::string(MASTER_PASSWORD_PATH), [&](const httplib::Request& request, httplib::Response& res) {
        sent = request.body;
        content_type = request.get_header_value("Content-Type");
        res.status = status;
        if (!body.empty()) res.set_content(body, type);
    });
    for (const auto& c : cases) {
        status = c.status;
        body = c.body;
        type = c.type;
        // The passwords hold a quote, a space, a backslash and a tab so the sent JSON must escape
        // them; streaming the status names the failing row.
        EXPECT_EQ(change_master_password(test_config(server, keys), "옛 \"비번\"", "새\\비번\t"), c.result) << c.status;
    }
    // Only the last request is kept, but every row sends the same passwords, so it stands for all
    // of them.
    EXPECT_EQ(sent, R"({"new":"새\\비번\t","old":"옛 \"비번\""})");
    EXPECT_EQ(content_type, "application/json");
}

TEST(MasterPassword, AHugeRefusalIsCutOffAndRefused) {
    test::TestServer server;
    test::TestKeys keys;
    server.http().Post(std::string(MASTER_PASSWORD_PATH), [](const httplib::Request&, httplib::Response& res) {
        res.status = 401;
        // 20 MiB of unbalanced brackets; the result must still be only the fixed refusal text.
        res.set_content(std::string(20 * 1024 * 1024, '['), "application/json");
    });
    EXPECT_EQ(change_master_password(test_config(server, keys), "old", "new"), Status(refuse(kRefusedText)));
}

TEST(MasterPassword, NoServerNoChange) {
    test::TestKeys keys;
    std::string origin;
    {
        // Leaving this scope destroys the server, so its port is known but nothing serves it.
        test::TestServer gone;
        origin = gone.origin();
    }
    // This server only gives test_config its trust and keys; its origin is replaced below.
    test::TestServer unused;
    OnlineConfig config = test_config(unused, keys);
    config.origin = origin;  // nothing listens there any more
    EXPECT_EQ(change_master_password(config, "a", "b"), Status(refuse(kNoConnectionText)));
}

}  // namespace
}  // namespace pomi
