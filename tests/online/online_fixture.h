#pragma once
// A real HTTPS server on 127.0.0.1 with certificates made for this test run,
// Ed25519 key pairs made in the test, and a configuration pointing at them.
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "online/online_config.h"
#include "tests/support/temp_dir.h"

namespace pomi::test {

// The certificates of make_test_pki.sh, made once per test process.
// Names: "ca", "other-ca" (CAs); "server", "other-server", "wrong-host".
class TestPki {
public:
    static const TestPki& get();
    std::filesystem::path pem(std::string_view name) const;
    std::filesystem::path key(std::string_view name) const;

private:
    TestPki();
    TempDir dir_;
};

// An Ed25519 key pair.
class TestSigner {
public:
    TestSigner();
    const Ed25519Key& public_key() const { return public_; }
    std::string sign(std::string_view message) const;  // the 64-byte signature

private:
    Ed25519Key public_{};
    unsigned char secret_[64] = {};
};

// Standard padded Base64.
std::string base64(std::string_view bytes);

// "<payload>.<signature>" in Base64, signed by `signer`.
std::string make_ticket(const TestSigner& signer, std::string_view payload);

// The nonce a login request carries; empty when there is none.
std::string nonce_of(const httplib::Request& login_request);
// A login answer carrying `ticket`.
std::string token_answer(const std::string& ticket);
// The master's payload for `nonce`, with `rest` added inside the object.
std::string master_payload(const std::string& nonce, std::string_view rest = "");

// An HTTPS server with the certificate `cert` (see TestPki), serving from a
// thread of its own until the end of the object. Handlers are added on
// `http()` before the first request.
class TestServer {
public:
    explicit TestServer(std::string_view cert = "server");
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    httplib::SSLServer& http() { return server_; }
    std::string origin() const { return "https://127.0.0.1:" + std::to_string(port_); }
    // Requests that reached `path` so far.
    int hits(const std::string& path) const;
    // Keeps the calling handler busy until the server ends.
    void hold();
    // Answers every master login with a good ticket signed by `signer`.
    void serve_logins(const TestSigner& signer);

private:
    httplib::SSLServer server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, int> hits_;
    std::condition_variable released_;
    bool ending_ = false;
};

// Keys, trust and short time limits for a test against `server`.
struct TestKeys {
    TestSigner ticket;
    TestSigner update;
};
OnlineConfig test_config(const TestServer& server, const TestKeys& keys);

// A public key as the 64 hexadecimal digits the online test build reads.
std::string key_hex(const Ed25519Key& key);
// The environment that points the online test build at `server`, trusting the
// test authority and the public keys of `keys`.
std::map<std::string, std::string> test_build_environment(const TestServer& server, const TestKeys& keys);

}  // namespace pomi::test
