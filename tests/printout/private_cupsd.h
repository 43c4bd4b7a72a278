#pragma once
// A private print spooler for tests: cupsd in a temporary folder, listening on its own
// domain socket, with raw queues that send to a socket printer inside the test process.
// As root, cupsd runs as the user lp. CUPS_SERVER is pointed at it while it runs.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace pomi::testing {

// A TCP listener on 127.0.0.1 at a port the system chooses (close-on-exec):
// the descriptor, with `port` set, or -1 when it cannot listen.
int listen_on_loopback(unsigned short& port);

class PrivateCupsd {
public:
    // Queue that accepts jobs and a queue that refuses them; both print to the listener.
    static constexpr const char* kRawQueue = "pomi-raw";
    static constexpr const char* kRejectingQueue = "pomi-rejecting";

    PrivateCupsd() = default;
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;
    ~PrivateCupsd();

    // Starts cupsd and waits (bounded) until it answers; the error says why it did not.
    std::optional<std::string> start();

    // The bytes of the next print job that reached the socket printer, or nothing
    // when none finished within the wait.
    std::optional<std::string> next_job(std::chrono::milliseconds wait);

    const std::string& folder() const { return folder_; }

private:
    void stop();
    void listen_loop();
    std::string log_tail() const;

    std::string folder_;
    std::string socket_path_;
    int listener_ = -1;
    int cupsd_pid_ = -1;
    std::thread listener_thread_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::string> jobs_;
    bool stopping_ = false;
};

}  // namespace pomi::testing
