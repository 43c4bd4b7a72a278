#include "platform/spooler.h"

#include <cups/cups.h>
#include <pthread.h>
#include <signal.h>

#include <ctime>

namespace pomi::platform {

namespace {

// Closes the connection on every way out.
class Connection {
public:
    Connection()
        : http_(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000,
                             nullptr)) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        if (http_ != nullptr) httpClose(http_);
    }
    http_t* get() const { return http_; }

private:
    http_t* http_;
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

}  // namespace

std::expected<void, SpoolError> spool_raw(const std::string& printer, const std::string& document,
                                          std::string_view bytes) {
    const PipeSignalHeld pipe_signal_held;
    Connection connection;
    if (connection.get() == nullptr) return std::unexpected(SpoolError::NoPrinter);
    http_t* http = connection.get();

    cups_dest_t* dest = cupsGetNamedDest(http, printer.c_str(), nullptr);
    if (dest == nullptr) return std::unexpected(SpoolError::NoPrinter);
    cupsFreeDests(1, dest);

    const int job = cupsCreateJob(http, printer.c_str(), document.c_str(), 0, nullptr);
    if (job == 0) return std::unexpected(SpoolError::Failed);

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
