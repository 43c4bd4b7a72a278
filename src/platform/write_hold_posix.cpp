#include "platform/write_hold.h"

#include <fcntl.h>
#include <signal.h>

#include <mutex>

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

bool hold_others_off(OpenFileHandle handle) {
#ifdef F_SETLEASE
    ignore_lease_signal();
    return ::fcntl(static_cast<int>(handle), F_SETLEASE, F_WRLCK) == 0;
#else
    (void)handle;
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
