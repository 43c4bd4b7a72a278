/*
 * Wraps one libcurl easy handle per HttpsClient for HTTPS GET and JSON POST requests with a cap on
 * the response size. get, get_to and post_json all go through perform. perform sets every option
 * on the reused handle, runs the transfer, and passes the body through collect into a string or a
 * caller's sink. It then turns the libcurl code and HTTP status into an HttpOutcome with a Korean
 * error text. Global initialisation happens once, through prepare_https or the first client's
 * construction.
 */
#include "online/https_client.h"

#include <curl/curl.h>

#include <mutex>

#include "platform/error_text.h"
#include "platform/utf8_path.h"

namespace pomi {
namespace {

void ready_curl() {
    static std::once_flag once;
    // call_once makes curl_global_init run only once per process. Because that call is not
    // thread-safe, main makes it through prepare_https before any thread starts.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Where one request's body goes while it arrives.
struct Receiving {
    std::string* body;
    const BodySink* sink;
    std::size_t limit;
    std::size_t received = 0;
    bool too_large = false;
};

size_t collect(char* data, size_t size, size_t count, void* target) {
    auto* into = static_cast<Receiving*>(target);
    const std::size_t n = size * count;
    // Comparing against limit - received avoids overflow in received + n. received never exceeds
    // limit, so the subtraction cannot wrap. For example, limit 1024, received 1000 and n 30 gives
    // 30 > 24, so the body is too large.
    if (n > into->limit - into->received) {
        into->too_large = true;
        return 0;  // the transfer stops with a write error
    }
    into->received += n;
    try {
        // A sink returning false stops the transfer with a write error. Exceptions are caught
        // because they must not cross into libcurl's C code; returning 0 aborts the transfer
        // instead.
        if (into->sink != nullptr) return (*into->sink)(std::string_view(data, n)) ? n : 0;
        into->body->append(data, n);
        return n;
    } catch (...) {
        return 0;
    }
}

// The client's description of a failed transfer: what happened and what to
// do in Korean, curl's own words after it in brackets for support.
std::string transfer_failure_text(CURLcode code, const char* detail) {
    // detail is libcurl's error buffer. When libcurl left it empty, the generic text for the code
    // is used.
    const std::string raw = detail[0] != '\0' ? detail : curl_easy_strerror(code);
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: return platform::described_error(platform::ErrorKind::TimedOut, raw).text();
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM: return platform::described_error(platform::ErrorKind::ConnectionClosed, raw).text();
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT: return platform::described_error(platform::ErrorKind::NoConnection, raw).text();
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
            return "서버의 인증서를 믿을 수 없어요. PC의 날짜와 시각이 맞는지 확인해 주세요. (" + raw + ")";
        case CURLE_UNSUPPORTED_PROTOCOL: return "https 주소가 아니에요 (" + raw + ")";
        default: return "서버와 주고받지 못했어요 (" + raw + ")";
    }
}

}  // namespace

void prepare_https() { ready_curl(); }

// For example, 2097152 gives "2MB", 3072 gives "3KB", and 1536, not a whole number of KB, is given
// in bytes.
std::string size_limit_text(std::size_t bytes) {
    constexpr std::size_t kb = 1024;
    if (bytes >= kb * kb && bytes % (kb * kb) == 0) return std::to_string(bytes / (kb * kb)) + "MB";
    if (bytes >= kb && bytes % kb == 0) return std::to_string(bytes / kb) + "KB";
    return std::to_string(bytes) + "바이트";
}

// A complete answered transfer is described by its status, for example "HTTP 404", even though it
// succeeded at the transfer level. Anything else gives the error text.
std::string describe_failure(const HttpOutcome& outcome) {
    if (outcome.answered && outcome.complete) return "HTTP " + std::to_string(outcome.status);
    return outcome.error;
}

HttpsClient::HttpsClient(const OnlineConfig& config, std::chrono::milliseconds request_limit)
    : handle_(nullptr),
      ca_file_(platform::path_text(config.ca_file)),
      connect_ms_(static_cast<long>(config.connect_timeout.count())),
      limit_ms_(static_cast<long>(request_limit.count())) {
    // If curl_easy_init fails, handle_ stays null, and each request returns an error outcome
    // instead of throwing.
    ready_curl();
    handle_ = curl_easy_init();
}

HttpsClient::~HttpsClient() {
    if (handle_ != nullptr) curl_easy_cleanup(static_cast<CURL*>(handle_));
}

HttpOutcome HttpsClient::get(const std::string& url, std::size_t body_limit) {
    return perform(url, nullptr, body_limit, nullptr);
}

HttpOutcome HttpsClient::get_to(const std::string& url, std::size_t body_limit, const BodySink& sink) {
    return perform(url, nullptr, body_limit, &sink);
}

HttpOutcome HttpsClient::post_json(const std::string& url, const std::string& json, std::size_t body_limit) {
    return perform(url, &json, body_limit, nullptr);
}

HttpOutcome HttpsClient::perform(const std::string& url, const std::string* json, std::size_t body_limit,
                                 const BodySink* sink) {
    HttpOutcome outcome;
    CURL* curl = static_cast<CURL*>(handle_);
    if (curl == nullptr) {
        outcome.error = "HTTPS 연결을 준비하지 못했어요";
        return outcome;
    }
    // Zeroing the buffer keeps detail[0] == '\0' when libcurl writes no message.
    char detail[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    // Only the POST carries a Content-Type header.
    if (json != nullptr) headers = curl_slist_append(headers, "Content-Type: application/json");

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Only https is allowed, redirects are not followed, and the empty proxy string disables any
    // proxy, including those from the environment.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // TLS 1.2 is the minimum version, with both peer and host name verification on.
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    // With a CA file set, CAPATH is cleared so only that file's certificates are used.
    if (!ca_file_.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca_file_.c_str());
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connect_ms_);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limit_ms_);
    // NOSIGNAL makes timeouts work without signals, which libcurl requires when used from threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    // receiving lives on the stack through curl_easy_perform and fills outcome.body directly.
    Receiving receiving{&outcome.body, sink, body_limit};
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &receiving);
    // An announced length above the limit is refused before its body comes.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(body_limit));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (json != nullptr) {
        // The size is set before COPYPOSTFIELDS so libcurl copies exactly json->size() bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(json->size()));
        curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, json->c_str());
    } else {
        // HTTPGET resets the reused handle from a POST made earlier.
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    // The status stays 0 when no response header arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // The error buffer and header list are detached from the reused handle before they go out of
    // scope or are freed, so the next request cannot touch them.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);

    // A transfer can be answered but incomplete. For example, a 200 whose body passes the limit
    // gives answered true, complete false and too_large true. The size message then takes the
    // place of libcurl's error text.
    outcome.answered = status != 0;
    outcome.status = status;
    outcome.complete = code == CURLE_OK;
    outcome.too_large = receiving.too_large || code == CURLE_FILESIZE_EXCEEDED;
    if (outcome.too_large)
        outcome.error = "답이 너무 커요(" + size_limit_text(body_limit) + " 넘음)";
    else if (code != CURLE_OK)
        outcome.error = transfer_failure_text(code, detail);
    return outcome;
}

}  // namespace pomi
