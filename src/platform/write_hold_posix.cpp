#include "platform/write_hold.h"

#include <fcntl.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

namespace pomi::platform {

namespace {

// The system tells the holder of a lease that another wants the file by
// SIGIO, which ends a program by default; the hold ends by itself once the
// write is done, so the signal is not needed.
void ignore_lease_signal() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction now {};
        if (::sigaction(SIGIO, nullptr, &now) == 0 && now.sa_handler == SIG_DFL) ::signal(SIGIO, SIG_IGN);
    });
}

}  // namespace

bool hold_others_off(OpenFileHandle handle, int wait_ms) {
#ifdef F_SETLEASE
    ignore_lease_signal();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    while (::fcntl(static_cast<int>(handle), F_SETLEASE, F_WRLCK) != 0) {
        if (errno != EAGAIN || std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
#else
    (void)handle;
    (void)wait_ms;
    return false;
#endif
}

void let_others_in(OpenFileHandle handle) {
#ifdef F_SETLEASE
    (void)::fcntl(static_cast<int>(handle), F_SETLEASE, F_UNLCK);
#else
    (void)handle;
#endif
}

}  // namespace pomi::platform
