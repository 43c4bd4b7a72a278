#include "tests/e2e/held_back_display.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace pomi::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// The address of a local X display's socket: in the file system, or (Linux,
// tried first by Xlib) the abstract name of the same path.
sockaddr_un display_address(int number, bool abstract, socklen_t& length) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    const std::size_t at = abstract ? 1 : 0;  // an abstract name starts with a NUL
    std::memcpy(address.sun_path + at, path.data(), path.size());
    // The zeroed address supplies the terminating NUL counted by the +1 for a file-system path; an
    // abstract name is length-delimited and gets none. For display 5 the path has 17 characters,
    // so both forms come to offsetof(sun_path) + 18.
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + at + path.size() + (abstract ? 0 : 1));
    return address;
}

int listening_socket(int number, bool abstract) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Returns -1 on any failure; the constructor then releases both sockets and tries the next
    // number.
    if (fd < 0) return -1;
    socklen_t length = 0;
    const sockaddr_un address = display_address(number, abstract, length);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int connect_to(int number) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    socklen_t length = 0;
    // The real display is always reached through its file-system socket.
    const sockaddr_un address = display_address(number, false, length);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Writes everything (to a socket, or a file when `file`); false once the other end is gone.
bool write_all(int fd, const char* data, std::size_t size, bool file = false) {
    while (size > 0) {
        const ssize_t n = file ? ::write(fd, data, size) : ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        // A zero-byte send or write counts as the peer being gone, like an error other than EINTR.
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// One client's connection: its requests pass to the server as they come; the
// server's bytes come back packet by packet, an event and all behind it held.
struct Link {
    int client = -1;
    int server = -1;
    std::chrono::milliseconds hold{0};
    std::atomic<char> order{'l'};  // the client's byte order, its first byte
    std::thread up;
    std::thread down;

    void requests() {
        char buffer[65536];
        bool first = true;
        for (;;) {
            const ssize_t n = ::read(client, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            // The first byte of the client's set-up request is 'B' or 'l' and gives the byte order
            // of every number the server sends back.
            if (first) order = buffer[0];
            first = false;
            if (!write_all(server, buffer, static_cast<std::size_t>(n))) break;
        }
        ::shutdown(server, SHUT_WR);
    }

    std::uint32_t number_at(const std::string& bytes, std::size_t at, std::size_t size) const {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < size; ++i) {
            // For order 'l' the last byte is read first: bytes 0x01 0x02 give 0x0201; for 'B' they
            // give 0x0102.
            const auto byte = static_cast<std::uint8_t>(bytes[at + (order == 'B' ? i : size - 1 - i)]);
            value = (value << 8) | byte;
        }
        return value;
    }

    void answers() {
        std::string pending;
        std::deque<std::pair<Clock::time_point, std::string>> queue;
        Clock::time_point last_release = Clock::now();
        bool set_up = false;
        bool ended = false;
        char buffer[65536];
        // Keeps going after the server ends until every queued packet has been released.
        while (!ended || !queue.empty()) {
            int timeout = -1;
            if (!queue.empty()) {
                // Rounding up keeps poll from waking just before the release time and spinning.
                const auto wait = std::chrono::ceil<std::chrono::milliseconds>(queue.front().first - Clock::now());
                timeout = static_cast<int>(std::max<std::int64_t>(0, wait.count()));
            }
            pollfd wanted{server, POLLIN, 0};
            // Once the server has ended, polling no descriptors simply sleeps until the next
            // release.
            const int ready = ::poll(&wanted, ended ? 0 : 1, timeout);
            if (ready < 0 && errno != EINTR) break;
            if (!ended && ready > 0) {
                const ssize_t n = ::read(server, buffer, sizeof buffer);
                if (n <= 0) {
                    ended = true;
                } else {
                    pending.append(buffer, static_cast<std::size_t>(n));
                    for (;;) {
                        // The set-up answer: 8 bytes and its length; then packets of
                        // 32 bytes, a reply and a generic event with a length of more.
                        std::size_t size = 0;
                        bool event = false;
                        if (!set_up) {
                            if (pending.size() < 8) break;
                            // Bytes 6–7 of the set-up answer give its extra length in 4-byte
                            // units: a value of 10 makes a 48-byte answer.
                            size = 8 + 4 * static_cast<std::size_t>(number_at(pending, 6, 2));
                        } else {
                            if (pending.size() < 32) break;
                            // Masking the high bit ignores the flag on events sent by other
                            // clients; type 0 (error) and 1 (reply) are never held.
                            const int type = static_cast<std::uint8_t>(pending[0]) & 0x7f;
                            size = 32;
                            if (type == 1 || type == 35) size += 4 * static_cast<std::size_t>(number_at(pending, 4, 4));
                            event = type >= 2;
                        }
                        if (pending.size() < size) break;
                        // Taking the max with the previous release keeps the queue in order. With
                        // a 500 ms hold, an event read at t=0 is released at 500, and a reply read
                        // at t=10 also waits until 500 instead of overtaking it.
                        const Clock::time_point release = std::max(last_release, Clock::now() + (event ? hold : std::chrono::milliseconds(0)));
                        last_release = release;
                        queue.emplace_back(release, pending.substr(0, size));
                        pending.erase(0, size);
                        // Every packet after the first is read as 32 bytes plus any extra length.
                        set_up = true;
                    }
                }
            }
            while (!queue.empty() && queue.front().first <= Clock::now()) {
                if (!write_all(client, queue.front().second.data(), queue.front().second.size())) {
                    // When the client is gone, queued packets are dropped and the loop ends.
                    queue.clear();
                    ended = true;
                    break;
                }
                queue.pop_front();
            }
        }
        ::shutdown(client, SHUT_WR);
    }
};

}  // namespace

struct HeldBackDisplay::State {
    std::string name;
    int number = -1;
    int real_number = -1;
    std::chrono::milliseconds hold{0};
    // wake[0] is polled by the acceptor; a byte written to wake[1] stops it.
    int listening[2] = {-1, -1};  // the file system's socket and the abstract one
    int wake[2] = {-1, -1};
    std::string lock_file;
    std::thread acceptor;
    std::mutex lock;
    std::vector<std::unique_ptr<Link>> links;

    void accept_all() {
        for (;;) {
            pollfd wanted[3] = {{wake[0], POLLIN, 0}, {listening[0], POLLIN, 0}, {listening[1], POLLIN, 0}};
            if (::poll(wanted, 3, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            // Any activity on the wake pipe, including hang-up, ends the acceptor.
            if (wanted[0].revents != 0) return;
            for (int i = 1; i < 3; ++i) {
                if (wanted[i].revents == 0) continue;
                const int client = ::accept4(listening[i - 1], nullptr, nullptr, SOCK_CLOEXEC);
                if (client < 0) continue;
                const int server = connect_to(real_number);
                if (server < 0) {
                    ::close(client);
                    continue;
                }
                auto link = std::make_unique<Link>();
                link->client = client;
                link->server = server;
                link->hold = hold;
                // The threads hold a raw pointer; the Link stays in links until the destructor has
                // joined both threads.
                link->up = std::thread([l = link.get()] { l->requests(); });
                link->down = std::thread([l = link.get()] { l->answers(); });
                // The lock guards the vector only while the acceptor appends; the destructor reads
                // it after joining the acceptor.
                std::lock_guard guard(lock);
                links.push_back(std::move(link));
            }
        }
    }
};

HeldBackDisplay::HeldBackDisplay(const std::string& display, std::chrono::milliseconds hold)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.hold = hold;
    // Only a ":N" display is forwarded; anything else leaves the name empty. atoi stops at a
    // screen suffix, so ":1.0" gives 1.
    if (display.size() < 2 || display[0] != ':') return;
    s.real_number = std::atoi(display.c_str() + 1);
    if (::pipe2(s.wake, O_CLOEXEC) != 0) return;
    // A number no X server has taken: its lock file is made here, as a server makes it.
    for (int number = 700; number < 1000 && s.number < 0; ++number) {
        const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
        // O_EXCL makes creating the lock file the claim: a number whose lock file exists is
        // skipped.
        const int fd = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
        if (fd < 0) continue;
        char pid[16];
        // The PID is written as ten right-aligned digits and a newline, the layout an X server
        // uses.
        const int length = std::snprintf(pid, sizeof pid, "%10d\n", static_cast<int>(::getpid()));
        (void)write_all(fd, pid, static_cast<std::size_t>(length), true);
        ::close(fd);
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        ::unlink(path.c_str());  // left by a server long gone: the lock was free
        s.listening[0] = listening_socket(number, false);
        s.listening[1] = listening_socket(number, true);
        // If either socket fails, both are closed, the socket path and lock file removed, and the
        // next number tried.
        if (s.listening[0] < 0 || s.listening[1] < 0) {
            for (int& fd_open : s.listening) {
                if (fd_open >= 0) ::close(fd_open);
                fd_open = -1;
            }
            ::unlink(path.c_str());
            ::unlink(lock.c_str());
            continue;
        }
        s.number = number;
        s.lock_file = lock;
    }
    // With no number taken there is no acceptor and name() stays empty.
    if (s.number < 0) return;
    s.name = ":" + std::to_string(s.number);
    // The reference to State stays valid because the State sits behind unique_ptr for the object's
    // whole life.
    s.acceptor = std::thread([&s] { s.accept_all(); });
}

HeldBackDisplay::~HeldBackDisplay() {
    State& s = *state_;
    if (s.acceptor.joinable()) {
        (void)write_all(s.wake[1], "x", 1, true);
        s.acceptor.join();
    }
    // Shutting both sockets down unblocks the reads in requests and answers, so the joins that
    // follow can return.
    for (std::unique_ptr<Link>& link : s.links) {
        ::shutdown(link->client, SHUT_RDWR);
        ::shutdown(link->server, SHUT_RDWR);
        link->up.join();
        link->down.join();
        ::close(link->client);
        ::close(link->server);
    }
    for (int fd : {s.listening[0], s.listening[1], s.wake[0], s.wake[1]})
        if (fd >= 0) ::close(fd);
    if (s.number >= 0) {
        ::unlink(("/tmp/.X11-unix/X" + std::to_string(s.number)).c_str());
        ::unlink(s.lock_file.c_str());
    }
}

// Empty when the constructor could not claim a display number.
const std::string& HeldBackDisplay::name() const { return state_->name; }

}  // namespace pomi::e2e
