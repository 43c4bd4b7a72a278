#include "platform/spooler.h"

#include <cups/cups.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <ctime>

namespace pomi::platform {

namespace {

using Clock = std::chrono::steady_clock;

int millis_left(Clock::time_point give_up) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(give_up - Clock::now()).count();
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, 600'000));
}

// Called by libcups whenever a wait for the spooler (an answer, or room to
// write) has passed its slice: keep waiting only before the job's deadline.
int keep_waiting(http_t*, void* give_up) { return Clock::now() < *static_cast<Clock::time_point*>(give_up) ? 1 : 0; }

// How long one wait lasts before the deadline is looked at again.
constexpr double kWaitSliceSeconds = 0.2;

// A connection of this job alone, closed on every way out. Its waits end at
// the deadline; the library's shared per-thread connection is never used, as
// its waits are a minute each.
class Connection {
public:
    explicit Connection(Clock::time_point& give_up) {
        const char* server = cupsServer();
        const int port = ippPort();
        http_ = httpConnect2(server, port, nullptr, AF_UNSPEC, cupsEncryption(), 1, millis_left(give_up), nullptr);
        if (http_ != nullptr) httpSetTimeout(http_, kWaitSliceSeconds, keep_waiting, &give_up);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        if (http_ != nullptr) httpClose(http_);
    }
    http_t* get() const { return http_; }

private:
    http_t* http_ = nullptr;
};

// A spooler that drops the connection mid-job must give an error, not end the program
// with SIGPIPE: the signal is held back in this thread while the job is sent, and one
// that came meanwhile is discarded.
class PipeSignalHeld {
public:
    PipeSignalHeld() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t old;
        pthread_sigmask(SIG_BLOCK, &pipe_, &old);
        was_held_ = sigismember(&old, SIGPIPE) == 1;
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;
    ~PipeSignalHeld() {
        if (was_held_) return;
        sigset_t pending;
        const timespec no_wait{0, 0};
        while (sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1 &&
               sigtimedwait(&pipe_, nullptr, &no_wait) == SIGPIPE) {
        }
        pthread_sigmask(SIG_UNBLOCK, &pipe_, nullptr);
    }

private:
    sigset_t pipe_;
    bool was_held_ = false;
};

bool ipp_ok(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

// A name the spooler can hold as a queue: 1 to 127 bytes, no blank, no control
// character and none of / \ ? ' " #. Any other name goes into no request (it
// would end up raw in the request line).
bool is_queue_name(const std::string& name) {
    if (name.empty() || name.size() > 127) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F || c == '/' || c == '\\' || c == '?' || c == '\'' || c == '"' || c == '#';
    });
}

// Asks for a new job on the queue; its number, or 0 when the spooler refused
// it or did not answer in time (then cupsLastError says which).
int create_job(http_t* http, const std::string& printer, const std::string& document) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     printer.c_str());
    ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, document.c_str());
    const std::string resource = "/printers/" + printer;
    ipp_t* response = cupsDoRequest(http, request, resource.c_str());  // frees the request
    int job = 0;
    if (response != nullptr && ipp_ok(ippGetStatusCode(response))) {
        if (ipp_attribute_t* id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER)) job = ippGetInteger(id, 0);
    }
    ippDelete(response);
    return job;
}

}  // namespace

std::expected<void, SpoolError> spool_raw(const std::string& printer, const std::string& document,
                                          std::string_view bytes, WriteDeadline deadline) {
    if (!is_queue_name(printer)) return std::unexpected(SpoolError::NoPrinter);
    Clock::time_point give_up = deadline.from_now(bytes.size());
    const PipeSignalHeld pipe_signal_held;
    Connection connection(give_up);
    if (connection.get() == nullptr) return std::unexpected(SpoolError::NoPrinter);
    http_t* http = connection.get();

    const int job = create_job(http, printer, document);
    if (job <= 0) {
        if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) return std::unexpected(SpoolError::NoPrinter);
        return std::unexpected(SpoolError::Failed);
    }

    if (cupsStartDocument(http, printer.c_str(), job, document.c_str(), CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(http, printer.c_str(), job, 0);
        return std::unexpected(SpoolError::Failed);
    }
    const bool written =
        bytes.empty() || cupsWriteRequestData(http, bytes.data(), bytes.size()) == HTTP_STATUS_CONTINUE;
    // The document is always finished, also after a failed write, so no request stays open.
    const bool finished = ipp_ok(cupsFinishDocument(http, printer.c_str()));
    if (!written || !finished) return std::unexpected(SpoolError::Failed);
    return {};
}

}  // namespace pomi::platform
