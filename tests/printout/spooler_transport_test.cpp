// Printing through the spooler, against a private cupsd with raw queues.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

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
    ASSERT_TRUE(sent.has_value()) << sent.error();
    const auto job = cupsd_->next_job(30s);
    ASSERT_TRUE(job.has_value()) << "the job never reached the printer";
    EXPECT_EQ(*job, bytes);
}

TEST_F(SpoolerTransport, UnknownAndRejectingQueues) {
    const Status unknown = send_to_printer({"POS-80", 9600}, "abc");
    ASSERT_FALSE(unknown.has_value());
    EXPECT_EQ(unknown.error(), "윈도우 프린터 'POS-80' 를 못 찾았어요");

    const Status refused = send_to_printer({testing::PrivateCupsd::kRejectingQueue, 9600}, "abc");
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), std::string("'") + testing::PrivateCupsd::kRejectingQueue + "' 로 인쇄 실패");
    EXPECT_FALSE(cupsd_->next_job(500ms).has_value());
}

}  // namespace
}  // namespace pomi
