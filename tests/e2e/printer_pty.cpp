/*
 * Gives the tests a pseudo-terminal that stands in for the printer port, and reads what the
 * program writes to it. The constructor opens the master and slave ends; the test reads the master
 * while the slave stays open for the object's lifetime. `read` collects bytes until a count is
 * reached or the line goes quiet, and `read_printout` collects them until the cut sequence ends
 * them or a deadline passes. `from_cp949` turns the collected bytes into UTF-8 with iconv.
 */
#include "tests/e2e/printer_pty.h"

#include <errno.h>
#include <iconv.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>

namespace pomi::e2e {

PrinterPty::PrinterPty() {
    char name[256] = {};
    // When openpty fails, `device_` stays empty and both descriptors stay -1.
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) == 0) device_ = name;
}

bool PrinterPty::stop() { return slave_ >= 0 && ::tcflow(slave_, TCOOFF) == 0; }

PrinterPty::~PrinterPty() {
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
}

std::string PrinterPty::read(std::size_t count, std::chrono::milliseconds quiet) {
    std::string out;
    char buffer[4096];
    while (out.size() < count) {
        pollfd p{master_, POLLIN, 0};
        // A timeout or a poll error ends reading. One read takes up to 4096 bytes, so the result
        // can be longer than `count`.
        if (::poll(&p, 1, static_cast<int>(quiet.count())) <= 0) break;
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

std::string PrinterPty::read_printout(std::chrono::milliseconds limit) {
    // The length 4 is given so that the trailing NUL byte belongs to the sequence; a view of the
    // literal alone would stop before it.
    static constexpr std::string_view kCut{"\x1dV\x42\x00", 4};
    const auto until = std::chrono::steady_clock::now() + limit;
    std::string out;
    char buffer[4096];
    while (!out.ends_with(kCut)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{master_, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) break;
        // After EINTR or a timeout, the loop goes round again with the remaining time computed
        // afresh, and the deadline check ends it.
        if (ready <= 0) continue;
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

std::string from_cp949(const std::string& bytes) {
    iconv_t cd = ::iconv_open("UTF-8", "CP949");
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    // A one-byte input character becomes one UTF-8 byte and a two-byte one becomes at most three,
    // so three bytes per input byte is ample.
    std::string out(bytes.size() * 3 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    char* put = out.data();
    std::size_t out_left = out.size();
    const std::size_t done = ::iconv(cd, &in, &in_left, &put, &out_left);
    ::iconv_close(cd);
    // Any invalid or incomplete sequence makes the whole result empty.
    if (done == static_cast<std::size_t>(-1)) return {};
    out.resize(out.size() - out_left);
    return out;
}

}  // namespace pomi::e2e
