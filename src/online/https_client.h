#pragma once
// One HTTPS client: verified TLS only, no proxy, no redirects, bounded time.
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "online/online_config.h"

namespace pomi {

// What one request gave.
struct HttpOutcome {
    bool answered = false;  // a status line arrived
    long status = 0;        // when answered
    bool complete = false;  // the whole answer was read
    bool too_large = false; // the body passed the request's size limit and was cut off there
    std::string body;       // what arrived of the body (nothing when it went to a sink)
    std::string error;      // the client's description when not answered or not complete

    // Answered, read to the end, and no refusal (status below 400).
    bool usable() const { return answered && complete && status < 400; }
};

// Readies the TLS library once for the whole process; called at start-up
// before any thread. Clients made without it ready it themselves.
void prepare_https();

// The client's description of a request that gave no usable answer.
std::string describe_failure(const HttpOutcome& outcome);

// Takes the next piece of an answer's body as it arrives; false stops the
// transfer (it then counts as not complete).
using BodySink = std::function<bool(std::string_view)>;

// "64KB", "1MB": a size limit as the failure texts name it.
std::string size_limit_text(std::size_t bytes);

// Requests over https only, trusting the configured certificates, never
// through a proxy (the environment's proxy variables are not read) and never
// following a redirect: a 3xx answer is what the request gives. Every request
// ends within the connect limit and the whole-request limit given here. One
// client may make several requests, reusing its connection. Never throws.
class HttpsClient {
public:
    HttpsClient(const OnlineConfig& config, std::chrono::milliseconds request_limit);
    ~HttpsClient();
    HttpsClient(const HttpsClient&) = delete;
    HttpsClient& operator=(const HttpsClient&) = delete;

    // Each request reads at most `body_limit` bytes of the answer's body: a
    // longer one (announced or arriving) stops the transfer at once, with
    // `too_large` set and the outcome not complete.
    HttpOutcome get(const std::string& url, std::size_t body_limit);
    // The body goes to `sink` piece by piece instead of `HttpOutcome::body`.
    HttpOutcome get_to(const std::string& url, std::size_t body_limit, const BodySink& sink);
    // Sends `json` with "Content-Type: application/json".
    HttpOutcome post_json(const std::string& url, const std::string& json, std::size_t body_limit);

private:
    HttpOutcome perform(const std::string& url, const std::string* json, std::size_t body_limit,
                        const BodySink* sink);

    void* handle_;  // the libcurl easy handle
    std::string ca_file_;
    long connect_ms_;
    long limit_ms_;
};

}  // namespace pomi
