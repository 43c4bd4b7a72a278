/*
 * Backs the online test fixture. TestPki runs a shell script once per process to make certificates
 * in a temporary folder, and TestSigner wraps a libsodium Ed25519 key pair. Helpers build the
 * Base64 "payload.signature" tickets and the JSON login answers that a master server sends.
 * TestServer serves HTTPS on a loopback port from its own thread, counts requests per path under a
 * mutex, and can park handlers until it is destroyed. test_config and test_build_environment turn
 * a server and its keys into a configuration or a set of environment variables.
 */
#include "tests/online/online_fixture.h"

#include <sodium.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include "tests/support/wait_until.h"

namespace pomi::test {

TestPki::TestPki() {
    // The script path and the target folder are each wrapped in single quotes for the shell; a
    // non-zero exit ends the fixture with an exception.
    const std::string command = std::string("sh '") + POMI_ONLINE_TEST_DIR + "/make_test_pki.sh' '" +
                                dir_.path().string() + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("test certificates not made");
}

const TestPki& TestPki::get() {
    // A function-local static, so the script runs on first use only and the folder lives until the
    // process ends.
    static const TestPki pki;
    return pki;
}

std::filesystem::path TestPki::pem(std::string_view name) const { return dir_.path() / (std::string(name) + ".pem"); }
std::filesystem::path TestPki::key(std::string_view name) const { return dir_.path() / (std::string(name) + ".key"); }

TestSigner::TestSigner() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium");
    crypto_sign_keypair(public_.data(), secret_);
}

std::string TestSigner::sign(std::string_view message) const {
    // crypto_sign_BYTES (64) bytes are reserved up front and the detached signature fills them, so
    // its length output is not needed.
    std::string signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(message.data()), message.size(), secret_);
    return signature;
}

std::string base64(std::string_view bytes) {
    // sodium_base64_encoded_len counts a trailing NUL: for example, 3 bytes give 5, and the resize
    // below leaves the 4 characters of text.
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1);  // the terminating NUL
    return out;
}

std::string make_ticket(const TestSigner& signer, std::string_view payload) {
    return base64(payload) + "." + base64(signer.sign(payload));
}

std::string nonce_of(const httplib::Request& login_request) {
    // With exceptions off, bad JSON parses to a discarded value, which is not an object, so
    // malformed input, a non-object or a non-string nonce all give an empty string.
    const nlohmann::json body = nlohmann::json::parse(login_request.body, nullptr, false);
    const auto nonce = body.is_object() ? body.find("nonce") : body.end();
    return body.is_object() && nonce != body.end() && nonce->is_string() ? nonce->get<std::string>() : std::string();
}

std::string token_answer(const std::string& ticket) { return nlohmann::json{{"token", ticket}}.dump(); }

std::string master_payload(const std::string& nonce, std::string_view rest) {
    // rest is pasted after the nonce's closing quote and before the brace, so it must begin with a
    // comma; for example, rest ,"initial":true gives
    // {"scope":"master","nonce":"N","initial":true}.
    return R"({"scope":"master","nonce":")" + nonce + "\"" + std::string(rest) + "}";
}

void TestServer::serve_logins(const TestSigner& signer) {
    // The handler holds signer by reference, so the signer must outlive the serving.
    server_.Post("/api/master/login", [&signer](const httplib::Request& request, httplib::Response& res) {
        res.set_content(token_answer(make_ticket(signer, master_payload(nonce_of(request)))), "application/json");
    });
}

TestServer::TestServer(std::string_view cert)
    : server_(TestPki::get().pem(cert).c_str(), TestPki::get().key(cert).c_str()) {
    if (!server_.is_valid()) throw std::runtime_error("test server certificate");
    // Runs for every request before routing, including paths with no handler, and returns
    // Unhandled so normal routing still answers.
    server_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        std::lock_guard lock(mutex_);
        ++hits_[request.path];
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // A result of zero or below means no port was bound.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("test server port");
    // listen_after_bind blocks on its own thread; the constructor then waits up to two minutes for
    // is_running, so that no request is sent before the loop runs.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    (void)testing::wait_until([&] { return server_.is_running(); }, std::chrono::seconds(120), std::chrono::milliseconds(1));
}

TestServer::~TestServer() {
    {
        std::lock_guard lock(mutex_);
        // ending_ is set under the mutex and then notified, so handlers parked in hold return
        // before stop and join; otherwise join could wait out the whole hold.
        ending_ = true;
    }
    released_.notify_all();
    server_.stop();
    thread_.join();
}

int TestServer::hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto found = hits_.find(path);
    return found == hits_.end() ? 0 : found->second;
}

void TestServer::hold() {
    std::unique_lock lock(mutex_);
    // Returns when the destructor sets ending_ or after 60 seconds, whichever comes first.
    released_.wait_for(lock, std::chrono::seconds(60), [this] { return ending_; });
}

OnlineConfig test_config(const TestServer& server, const TestKeys& keys) {
    OnlineConfig config;
    config.origin = server.origin();
    config.ca_file = TestPki::get().pem("ca");
    config.ticket_key = keys.ticket.public_key();
    config.update_key = keys.update.public_key();
    // The update test signs messages that start with this same id, so the two must agree.
    config.product_id = "PomiParking-test";
    config.connect_timeout = std::chrono::milliseconds(3000);
    config.master_timeout = std::chrono::milliseconds(5000);
    config.update_timeout = std::chrono::milliseconds(5000);
    return config;
}

std::string key_hex(const Ed25519Key& key) {
    // Each byte becomes two lower-case digits, high nibble first: 0xA5 gives "a5".
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : key) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

std::map<std::string, std::string> test_build_environment(const TestServer& server, const TestKeys& keys) {
    return {{"POMI_TEST_ORIGIN", server.origin()},
            {"POMI_TEST_CA", TestPki::get().pem("ca").string()},
            {"POMI_TEST_UPDATE_KEY", key_hex(keys.update.public_key())},
            {"POMI_TEST_TICKET_KEY", key_hex(keys.ticket.public_key())}};
}

}  // namespace pomi::test
