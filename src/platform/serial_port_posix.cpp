/*
 * Writes bytes to a serial character device on POSIX under one deadline. write_serial opens the
 * device non-blocking and checks it is a character device. It sets raw 8N1 at a known speed,
 * checks that speed took, and raises DTR and RTS. write_all and drain then push the bytes out and
 * wait for the driver's queue to empty. The deadline is computed once from the byte count and
 * shared by every step; on a write failure, output still queued is discarded.
 */
#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <thread>

#include "platform/unique_fd.h"

namespace pomi::platform {

namespace {

using Clock = std::chrono::steady_clock;

// Maps only the listed rates to their constants; any other rate, including 0, gives nothing and
// write_serial reports SetSpeed.
std::optional<speed_t> speed_constant(std::uint32_t baud) {
    switch (baud) {
        case 50: return B50;
        case 75: return B75;
        case 110: return B110;
        case 134: return B134;
        case 150: return B150;
        case 200: return B200;
        case 300: return B300;
        case 600: return B600;
        case 1200: return B1200;
        case 1800: return B1800;
        case 2400: return B2400;
        case 4800: return B4800;
        case 9600: return B9600;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        case 115200: return B115200;
        case 230400: return B230400;
        case 460800: return B460800;
        case 500000: return B500000;
        case 576000: return B576000;
        case 921600: return B921600;
        case 1000000: return B1000000;
        case 1152000: return B1152000;
        case 1500000: return B1500000;
        case 2000000: return B2000000;
        case 2500000: return B2500000;
        case 3000000: return B3000000;
        case 3500000: return B3500000;
        case 4000000: return B4000000;
        default: return std::nullopt;  // 0 would hang the line up
    }
}

// Capped at 60000 so the value fits poll's int timeout; a deadline already past gives 0, which
// callers take as giving up.
int millis_left(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return 0;
    return left > 60'000 ? 60'000 : static_cast<int>(left);
}

bool write_all(int fd, std::string_view bytes, Clock::time_point deadline) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // EAGAIN means the driver's buffer is full, so the loop waits for room; a zero-byte write
        // waits the same way, and any other error ends the write.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        const int wait = millis_left(deadline);
        if (wait == 0) return false;
        pollfd p{fd, POLLOUT, 0};
        // poll's result is not inspected beyond errors: the write is retried either way, and the
        // deadline ends the loop.
        if (::poll(&p, 1, wait) < 0 && errno != EINTR) return false;
    }
    return true;
}

// Waits until the driver has sent what it holds; gives up at the deadline.
bool drain(int fd, Clock::time_point deadline) {
    for (;;) {
        int queued = 0;
        // A failed TIOCOUTQ query counts as drained, so a device without it does not fail the
        // write.
        if (::ioctl(fd, TIOCOUTQ, &queued) != 0 || queued <= 0) return true;
        if (millis_left(deadline) == 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

std::string com_port_device(std::string_view upper_name) {
    const std::optional<unsigned> number = com_port_number(upper_name);
    // COM1 maps to /dev/ttyS0: the device number is one less than the port number.
    return number ? "/dev/ttyS" + std::to_string(*number - 1) : std::string();
}

std::expected<void, SerialError> write_serial(const std::string& device, std::uint32_t baud,
                                              std::string_view bytes, WriteDeadline deadline) {
    // The deadline is fixed before the open, so the open and the line settings count against it
    // too.
    const auto give_up = deadline.from_now(bytes.size());
    if (device.empty()) return std::unexpected(SerialError::Open);

    // Non-blocking, so neither the open nor a stuck write can hold the thread past the deadline.
    UniqueFd fd(::open(device.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) return std::unexpected(SerialError::Open);
    struct stat st {};
    // A regular file or pipe at the path is refused here as an open failure, before any setting is
    // touched.
    if (::fstat(fd.get(), &st) != 0 || !S_ISCHR(st.st_mode)) return std::unexpected(SerialError::Open);

    termios tio{};
    if (::tcgetattr(fd.get(), &tio) != 0) return std::unexpected(SerialError::ReadSettings);

    const auto speed = speed_constant(baud);
    if (!speed) return std::unexpected(SerialError::SetSpeed);
    ::cfmakeraw(&tio);
    // Clearing CRTSCTS here and IXON, IXOFF and IXANY below turns off hardware and software flow
    // control; CLOCAL ignores the modem status lines.
    tio.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (::cfsetospeed(&tio, *speed) != 0 || ::cfsetispeed(&tio, *speed) != 0 ||
        ::tcsetattr(fd.get(), TCSANOW, &tio) != 0) {
        return std::unexpected(SerialError::SetSpeed);
    }
    // tcsetattr succeeds when any of the settings took; check the speed did.
    termios now{};
    if (::tcgetattr(fd.get(), &now) != 0 || ::cfgetospeed(&now) != *speed)
        return std::unexpected(SerialError::SetSpeed);

    int lines = TIOCM_DTR | TIOCM_RTS;
    (void)::ioctl(fd.get(), TIOCMBIS, &lines);  // a pseudo-terminal has no modem lines

    if (!write_all(fd.get(), bytes, give_up) || !drain(fd.get(), give_up)) {
        ::tcflush(fd.get(), TCOFLUSH);  // so the close does not wait for a stuck printer
        return std::unexpected(SerialError::Write);
    }
    return {};
}

}  // namespace pomi::platform
