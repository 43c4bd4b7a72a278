// Printing through the spooler, against a private cupsd with raw queues and
// against a spooler that takes the connection and never answers.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "printout/escpos.h"
#include "printout/printer_transport.h"
#include "private_cupsd.h"

namespace pomi {
namespace {

using namespace std::chrono_literals;

class SpoolerTransport : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        cupsd_ = std::make_unique<testing::PrivateCupsd>();
        start_error_ = cupsd_->start();
    }
    static void TearDownTestSuite() { cupsd_.reset(); }
    void SetUp() override { ASSERT_FALSE(start_error_.has_value()) << *start_error_; }

    static std::unique_ptr<testing::PrivateCupsd> cupsd_;
    static std::optional<std::string> start_error_;
};

std::unique_ptr<testing::PrivateCupsd> SpoolerTransport::cupsd_;
std::optional<std::string> SpoolerTransport::start_error_;

TEST_F(SpoolerTransport, ExactStreamReachesThePrinter) {
    auto rendered = render_escpos({{"영 수 증", 1, true, true}, {"받은 돈 1,000원", 0, false, false}});
    ASSERT_TRUE(rendered.has_value());
    std::string bytes = *rendered;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);

    const Status sent = send_to_printer({std::string(" ") + testing::PrivateCupsd::kRawQueue + " ", 9600}, bytes);
    ASSERT_TRUE(sent.has_value()) << sent.error().text();
    const auto job = cupsd_->next_job(30s);
    ASSERT_TRUE(job.has_value()) << "the job never reached the printer";
    EXPECT_EQ(*job, bytes);
}

TEST_F(SpoolerTransport, UnknownAndRejectingQueues) {
    const Status unknown = send_to_printer({"POS-80", 9600}, "abc");
    ASSERT_FALSE(unknown.has_value());
    EXPECT_EQ(unknown.error().text(), "윈도우 프린터 'POS-80' 를 못 찾았어요");

    const Status refused = send_to_printer({testing::PrivateCupsd::kRejectingQueue, 9600}, "abc");
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().text(), std::string("'") + testing::PrivateCupsd::kRejectingQueue + "' 로 인쇄 실패");
    EXPECT_FALSE(cupsd_->next_job(500ms).has_value());
}

// A spooler address that takes every connection and never says a word.
class SilentSpooler {
public:
    SilentSpooler() {
        unsigned short port = 0;
        listener_ = testing::listen_on_loopback(port);
        if (listener_ < 0) return;
        address_ = "127.0.0.1:" + std::to_string(port);
        acceptor_ = std::thread([this] {
            while (!stopping_) {
                pollfd p{listener_, POLLIN, 0};
                if (::poll(&p, 1, 50) <= 0) continue;
                const int conn = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (conn >= 0) held_.push_back(conn);  // kept open, never read, never answered
            }
        });
    }
    ~SilentSpooler() {
        stopping_ = true;
        if (acceptor_.joinable()) acceptor_.join();
        for (int fd : held_) ::close(fd);
        if (listener_ >= 0) ::close(listener_);
    }
    const std::string& address() const { return address_; }
    std::size_t connections() {
        stopping_ = true;
        if (acceptor_.joinable()) acceptor_.join();
        return held_.size();
    }

private:
    int listener_ = -1;
    std::string address_;
    std::thread acceptor_;
    std::atomic<bool> stopping_{false};
    std::vector<int> held_;
};

// Sends on a thread of its own (libcups remembers the spooler address per thread)
// with the spooler pointed at `server`; nothing when it did not end within a minute,
// far less than the minutes a silent spooler held a job without a deadline.
std::optional<Status> send_via(const std::string& server, const PrinterTarget& target, std::string_view bytes,
                               WriteDeadline deadline) {
    ::setenv("CUPS_SERVER", server.c_str(), 1);
    auto done = std::make_shared<std::promise<Status>>();
    std::future<Status> result = done->get_future();
    std::thread([=, bytes = std::string(bytes)] { done->set_value(send_to_printer(target, bytes, deadline)); })
        .detach();
    const bool ended = result.wait_for(60s) == std::future_status::ready;
    ::unsetenv("CUPS_SERVER");
    if (!ended) return std::nullopt;
    return result.get();
}

TEST(SilentSpooler, AJobGivesUpAtItsDeadline) {
    SilentSpooler spooler;
    ASSERT_FALSE(spooler.address().empty());
    const WriteDeadline short_bound{300ms, 0ms};

    const auto sent = send_via(spooler.address(), {"pomi-raw", 9600}, std::string(4096, 'x'), short_bound);
    ASSERT_TRUE(sent.has_value()) << "the job did not give up at its deadline";
    ASSERT_FALSE(sent->has_value());
    EXPECT_EQ(sent->error().text(), "'pomi-raw' 로 인쇄 실패");

    // Names no queue can have go into no request at all.
    for (const std::string& name : std::vector<std::string>{"two words", "a/b", "q#1", "x\r\nHost: y", std::string(128, 'p')}) {
        const auto refused = send_via(spooler.address(), {name, 9600}, "abc", short_bound);
        ASSERT_TRUE(refused.has_value()) << name;
        ASSERT_FALSE(refused->has_value()) << name;
        EXPECT_EQ(refused->error().text(), "윈도우 프린터 '" + name + "' 를 못 찾았어요");
    }
    EXPECT_EQ(spooler.connections(), 1u);
}

}  // namespace
}  // namespace pomi
