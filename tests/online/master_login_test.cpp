/*
 * Tests master_login against a local test server whose POST handler at MASTER_LOGIN_PATH runs
 * whatever Reply the test last passed to serve, so one fixture can answer each login, or each
 * table row, differently. Each login builds its config from the server and the test keys. The
 * tests cover the request's exact body, signed tickets that open with their initial flag, the text
 * given for each refusal and malformed answer, a server that never answers, cut-off and oversized
 * answers, and a random source that fails before any request is sent.
 */
#include "online/master_login.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>

#include "online/master_request.h"
#include "online/ticket.h"
#include "tests/online/online_fixture.h"

namespace pomi {
namespace {

using test::make_ticket;
using test::nonce_of;
using test::token_answer;

using Reply = std::function<void(const httplib::Request&, httplib::Response&)>;

// One server whose login answer each test (or table row) sets.
class MasterLogin : public ::testing::Test {
protected:
    // The handler is registered once and calls the current reply under the mutex, so serve can
    // swap answers between logins; each test calls serve (or serve_logins) before its first login.
    MasterLogin() {
        server.http().Post(std::string(MASTER_LOGIN_PATH), [this](const httplib::Request& request,
                                                                   httplib::Response& res) {
            std::lock_guard lock(mutex);
            reply(request, res);
        });
    }
    // Takes the same lock as the handler, so a reply is never replaced while a request is being
    // answered.
    void serve(Reply answer) {
        std::lock_guard lock(mutex);
        reply = std::move(answer);
    }
    // `rest` carries extra members for the ticket's payload, such as `,"initial":true`.
    std::string payload(const std::string& nonce, std::string_view rest = "") const {
        return test::master_payload(nonce, rest);
    }
    // Builds a fresh config from the server and keys on each call, so a test's own changes to a
    // config do not carry over.
    LoginResult login(const std::string& password = "pw") { return master_login(test_config(server, keys), password); }

    test::TestServer server;
    test::TestKeys keys;
    std::mutex mutex;
    Reply reply;
};

TEST_F(MasterLogin, SignedTicketForThisLoginOpensWithItsInitialFlag) {
    // Three rows: an explicit true, an explicit false, and no flag at all, which must read as
    // false.
    for (const auto& [rest, initial] : {std::pair{R"(,"initial":true)", true}, std::pair{R"(,"initial":false)", false},
                                        std::pair{"", false}}) {
        // The reply signs a payload holding the nonce read from this very request, so the ticket
        // belongs to this login.
        serve([&](const httplib::Request& request, httplib::Response& res) {
            res.set_content(token_answer(make_ticket(keys.ticket, payload(nonce_of(request), rest))), "application/json");
        });
        EXPECT_EQ(login(), LoginResult::success(initial)) << rest;
    }
}

TEST_F(MasterLogin, SendsOneCompactJsonLineWithNonceThenPassword) {
    std::string body, content_type;
    serve([&](const httplib::Request& request, httplib::Response& res) {
        body = request.body;
        content_type = request.get_header_value("Content-Type");
        res.set_content(token_answer(make_ticket(keys.ticket, payload(nonce_of(request)))), "application/json");
    });
    ASSERT_EQ(login("따옴표\" 역\\ 줄\n끝"), LoginResult::success(false));
    const std::string nonce = body.substr(10, 32);
    EXPECT_EQ(body, R"({"nonce":")" + nonce + R"(","pw":"따옴표\" 역\\ 줄\n끝"})");
    EXPECT_EQ(nonce.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(content_type, "application/json");
}

TEST_F(MasterLogin, EveryRefusalAndAnswerFaultHasItsText) {
    const auto status = [](int code, std::string body, const char* type = "application/json") -> Reply {
        return [=](const httplib::Request&, httplib::Response& res) {
            res.status = code;
            res.set_content(body, type);
        };
    };
    // Builds a reply whose ticket is made from the nonce of the request it answers.
    const auto ticket = [&](std::function<std::string(const std::string& nonce)> make) -> Reply {
        return [=](const httplib::Request& request, httplib::Response& res) {
            res.set_content(token_answer(make(nonce_of(request))), "application/json");
        };
    };
    // A signer whose key is not keys.ticket, so its signature must not verify.
    test::TestSigner stranger;
    const struct {
        const char* what;
        Reply reply;
        LoginResult result;
    } cases[] = {
        {"refusal with a text", status(401, R"({"error":"비밀번호가 틀렸어요"})"),
         LoginResult::failure("비밀번호가 틀렸어요")},
        {"refusal with an empty text", status(403, R"({"error":""})"), LoginResult::failure("")},
        {"refusal as a page", status(401, "<html>no</html>", "text/html"), LoginResult::failure(kRefusedText)},
        {"refusal with a number", status(500, R"({"error":5})"), LoginResult::failure(kRefusedText)},
        {"answer not JSON", status(200, "<html>ok</html>", "text/html"), LoginResult::failure(kLoginAnswerFormText)},
        {"answer an array", status(200, "[]"), LoginResult::failure(kLoginNoTicketText)},
        {"token a number", status(200, R"({"token":5})"), LoginResult::failure(kLoginNoTicketText)},
        {"no token", status(200, R"({"ticket":"x.y"})"), LoginResult::failure(kLoginNoTicketText)},
        {"ticket without a dot", status(200, R"({"token":"abcd"})"), LoginResult::failure(kTicketFormText)},
        {"ticket for another nonce",
         ticket([&](const std::string&) { return make_ticket(keys.ticket, payload("00000000000000000000000000000000")); }),
         LoginResult::failure(kTicketNotThisLoginText)},
        {"ticket of another scope",
         ticket([&](const std::string& n) {
             // The nonce is right but the scope is not, and this gives the same text as a wrong
             // nonce.
             return make_ticket(keys.ticket, R"({"scope":"admin","nonce":")" + n + "\"}");
         }),
         LoginResult::failure(kTicketNotThisLoginText)},
        {"forged signature", ticket([&](const std::string& n) { return make_ticket(stranger, payload(n)); }),
         LoginResult::failure(kTicketSignatureText)},
        {"non-canonical Base64",
         ticket([&](const std::string& n) {
             std::string t = make_ticket(keys.ticket, payload(n) + " ");  // 60 bytes: one "=" of padding
             const std::size_t pad = t.find('=');
             t[pad - 1] = static_cast<char>(t[pad - 1] + 1);  // sets an unused low bit
             return t;
         }),
         LoginResult::failure(kTicketFormText)},
        {"duplicate member",
         ticket([&](const std::string& n) {
             // The payload already names a scope, so this adds a second "scope" member.
             return make_ticket(keys.ticket, payload(n, R"(,"scope":"master")"));
         }),
         LoginResult::failure(kTicketContentText)},
    };
    for (const auto& c : cases) {
        serve(c.reply);
        EXPECT_EQ(login(), c.result) << c.what;
    }
}

TEST_F(MasterLogin, ServerThatNeverAnswersEndsAtTheLimit) {
    serve([&](const httplib::Request&, httplib::Response&) { server.hold(); });  // holds the lock too
    OnlineConfig config = test_config(server, keys);
    // The client gives up after 800 ms, and a server that never answers reads as no connection.
    config.master_timeout = std::chrono::milliseconds(800);
    EXPECT_EQ(master_login(config, "pw"), LoginResult::failure(kNoConnectionText));
}

TEST_F(MasterLogin, AnswerCutOffMidBodyIsAFormFault) {
    serve([&](const httplib::Request&, httplib::Response& res) {
        // Announces 1000 bytes but writes only the 12 of `{"token":"ab`, so the client gets a
        // truncated body.
        res.set_content_provider(1000, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
            sink.write(R"({"token":"ab)", 12);
            return false;  // the connection closes here
        });
    });
    EXPECT_EQ(login(), LoginResult::failure(kLoginAnswerFormText));
}

TEST_F(MasterLogin, HugeOrDeeplyNestedAnswersAreFormFaults) {
    // A 200 answer of 20 MiB is a form fault, but a 401 of the same size falls back to the general
    // refusal text. Forty levels of nesting are refused in both cases, while brackets inside a
    // string are only text and pass through as the error.
    const std::string brackets(20 * 1024 * 1024, '[');
    const std::string nested_token = R"({"token":)" + std::string(40, '[') + std::string(40, ']') + "}";
    const struct {
        const char* what;
        int status;
        std::string body;
        LoginResult result;
    } cases[] = {
        {"answer of 20 MB", 200, brackets, LoginResult::failure(kLoginAnswerFormText)},
        {"refusal of 20 MB", 401, brackets, LoginResult::failure(kRefusedText)},
        {"answer nested too deep", 200, nested_token, LoginResult::failure(kLoginAnswerFormText)},
        {"refusal with its text nested too deep", 401,
         R"({"error":"틀렸어요","x":)" + std::string(40, '[') + std::string(40, ']') + "}",
         LoginResult::failure(kRefusedText)},
        {"refusal with a bracket inside its text", 401, R"({"error":")" + std::string(100, '[') + "\"}",
         LoginResult::failure(std::string(100, '['))},
    };
    for (const auto& c : cases) {
        serve([&](const httplib::Request&, httplib::Response& res) {
            res.status = c.status;
            res.set_content(c.body, "application/json");
        });
        EXPECT_EQ(login(), c.result) << c.what;
    }
}

TEST_F(MasterLogin, NoRandomBytesNoLogin) {
    // Counts the requests made to the login path; zero proves that a failed random source stops
    // the login before anything is sent.
    server.serve_logins(keys.ticket);
    // The third argument supplies the random bytes; its refusal text follows the Korean prefix in
    // the error.
    const LoginResult result = master_login(test_config(server, keys), "pw",
                                            [](std::span<unsigned char>) -> Status { return refuse("no entropy"); });
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "난수를 얻지 못했어요: no entropy");
    EXPECT_EQ(server.hits(std::string(MASTER_LOGIN_PATH)), 0);
}

// Two nonces in a row: each is 32 lower-case hex characters, and they differ.
TEST(LoginNonce, IsFreshLowerCaseHex) {
    const Result<std::string> a = make_login_nonce();
    const Result<std::string> b = make_login_nonce();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size(), 32u);
    EXPECT_EQ(a->find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(*a, *b);
}

}  // namespace
}  // namespace pomi
