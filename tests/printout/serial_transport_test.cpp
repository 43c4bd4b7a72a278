// Printing to a serial port, on a real pseudo-terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "printout/printer_transport.h"

namespace pomi {
namespace {

using namespace std::chrono_literals;

// A pseudo-terminal: the program writes to the device side, the test reads the other.
class Pty {
public:
    // openpty writes the device side's path into name; when it fails, device_ stays empty, which
    // is why every test asserts a non-empty device before sending.
    Pty() {
        char name[256] = {};
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) == 0) device_ = name;
    }
    // Closes both ends; once both are closed the device path no longer opens, which
    // ReaderGoneBeforeTheJob relies on.
    ~Pty() {
        close_reader();
        if (slave_ >= 0) ::close(slave_);
    }
    const std::string& device() const { return device_; }

    // Reads until `count` bytes arrived or nothing came for two seconds.
    std::string read(std::size_t count) {
        std::string got;
        char buffer[4096];
        while (got.size() < count) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) break;
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }
    void close_reader() {
        // Resetting to -1 keeps the destructor from closing the same descriptor a second time
        // after the reader thread has already closed it.
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }

private:
    int master_ = -1;
    int slave_ = -1;  // kept open so the terminal lives while the test reads
    std::string device_;
};

// With 8 rounds this gives 2048 bytes: each value 0 to 255 appears eight times, in ascending
// order.
std::string every_byte_value(int rounds) {
    std::string bytes;
    for (int r = 0; r < rounds; ++r)
        for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

TEST(SerialTransport, EveryByteArrivesUnchanged) {
    Pty pty;
    ASSERT_FALSE(pty.device().empty());
    const std::string bytes = every_byte_value(8);  // LF, CR, XON/XOFF, DEL, 0x80-0xFF ...
    std::string got;
    // The reader starts before the send so the terminal drains while bytes go out; with nobody
    // reading, the buffers would fill and the send would stall.
    std::thread reader([&] { got = pty.read(bytes.size()); });
    // The port name carries spaces on both sides, so a success here also shows that the name is
    // trimmed before it is opened.
    const Status sent = send_to_printer({"  " + pty.device() + " ", 115200}, bytes);
    reader.join();
    EXPECT_TRUE(sent.has_value()) << sent.error().text();
    EXPECT_EQ(got, bytes);  // raw mode: no LF -> CR LF, nothing dropped
}

TEST(SerialTransport, PortsThatCannotBeOpened) {
    // The process id in the name keeps test runs started at the same time from sharing one file.
    const std::string file = "/dev/shm/pomi-printout-test-" + std::to_string(::getpid());
    std::ofstream(file) << "x";
    ASSERT_TRUE(std::filesystem::exists(file));
    const struct {
        std::string port;
        std::string error;
    } cases[] = {
        {" com250 ", "com250 를 못 열었어요(프린터 선·전원, 다른 프로그램이 쓰는지 확인)"},
        {"COM", "COM 를 못 열었어요(프린터 선·전원, 다른 프로그램이 쓰는지 확인)"},
        {"COM0", "COM0 를 못 열었어요(프린터 선·전원, 다른 프로그램이 쓰는지 확인)"},
        {"Compact-80", "Compact-80 를 못 열었어요(프린터 선·전원, 다른 프로그램이 쓰는지 확인)"},
        {"/dev/pomi-no-such-port", "/dev/pomi-no-such-port 를 못 열었어요(프린터 선·전원, 다른 프로그램이 쓰는지 확인)"},
        {"/dev/pts", "/dev/pts 를 못 열었어요(프린터 선·전원, 다른 프로그램이 쓰는지 확인)"},  // a folder
        {file, file + " 를 못 열었어요(프린터 선·전원, 다른 프로그램이 쓰는지 확인)"},  // a plain file
        {"/dev/null", "/dev/null 설정을 못 읽었어요"},  // a device, but no serial line
    };
    for (const auto& c : cases) {
        const Status sent = send_to_printer({c.port, 9600}, "abc");
        ASSERT_FALSE(sent.has_value()) << c.port;
        EXPECT_EQ(sent.error().text(), c.error);
    }
    std::ifstream in(file);
    // The plain file still holds only "x", so a failed open wrote none of "abc" into it.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "x");  // left untouched
    std::filesystem::remove(file);
}

TEST(SerialTransport, EmptyPortTouchesNothing) {
    // An ideographic space with a tab counts as blank too, giving the empty-port text rather than
    // an open failure.
    for (const char* port : {"", "   ", "\u3000\t"}) {
        const Status sent = send_to_printer({port, 9600}, "abc");
        ASSERT_FALSE(sent.has_value());
        EXPECT_EQ(sent.error().text(), "프린터 포트가 비어 있어요(관리자 → 프린터)");
    }
}

TEST(SerialTransport, SpeedsTheLineCannotTake) {
    Pty pty;
    ASSERT_FALSE(pty.device().empty());
    // Zero, a rate that is not a standard speed, and the largest 32-bit value are all refused, and
    // the text repeats the number as given.
    for (std::uint32_t baud : {0u, 12345u, 4294967295u}) {
        const Status sent = send_to_printer({pty.device(), baud}, "abc");
        ASSERT_FALSE(sent.has_value()) << baud;
        EXPECT_EQ(sent.error().text(), pty.device() + " 속도(" + std::to_string(baud) + ")를 못 맞췄어요");
    }
}

TEST(SerialTransport, PrinterThatTakesNothingTimesOut) {
    Pty pty;  // nobody reads: the terminal's buffers fill up
    ASSERT_FALSE(pty.device().empty());
    // One MiB is far more than the terminal buffers hold, so with the 200 ms deadline the send
    // ends in the write failure instead of blocking.
    const std::string bytes(1 << 20, 'x');
    const Status sent = send_to_printer({pty.device(), 9600}, bytes, {200ms, 0ms});
    ASSERT_FALSE(sent.has_value());
    EXPECT_EQ(sent.error().text(), pty.device() + " 로 다 못 보냈어요 — 프린터 전원·종이 확인");
}

TEST(SerialTransport, ReaderThatGoesAwayMidJob) {
    Pty pty;
    ASSERT_FALSE(pty.device().empty());
    const std::string bytes(1 << 20, 'x');
    std::thread reader([&] {
        // Reading 1000 bytes first makes sure the job is already under way before the reader side
        // closes.
        pty.read(1000);
        pty.close_reader();  // the printer is switched off during the job
    });
    const Status sent = send_to_printer({pty.device(), 9600}, bytes, {30s, 0ms});
    reader.join();
    ASSERT_FALSE(sent.has_value());
    EXPECT_EQ(sent.error().text(), pty.device() + " 로 다 못 보냈어요 — 프린터 전원·종이 확인");
}

TEST(SerialTransport, ReaderGoneBeforeTheJob) {
    std::string device;
    {
        // The Pty is destroyed at the end of this block, so only the path of a closed terminal is
        // left to send to.
        Pty pty;
        device = pty.device();
    }
    ASSERT_FALSE(device.empty());
    const Status sent = send_to_printer({device, 9600}, "abc");
    ASSERT_FALSE(sent.has_value());
    EXPECT_EQ(sent.error().text(), device + " 를 못 열었어요(프린터 선·전원, 다른 프로그램이 쓰는지 확인)");
}

}  // namespace
}  // namespace pomi
