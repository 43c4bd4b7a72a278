/*
 * Keeps one running copy per user with an exclusive, non-waiting flock on a lock file that stays
 * open until the process ends.
 */
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace pomi::platform {

std::filesystem::path instance_lock_path() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        return std::filesystem::path(runtime) / "Local-PomiParking2.lock";
    }
    std::error_code ec;
    std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    // The temporary folder is shared, so the user id keeps users apart: user 1000 gets
    // Local-PomiParking2-1000.lock.
    return tmp / ("Local-PomiParking2-" + std::to_string(::getuid()) + ".lock");
}

bool acquire_single_instance() {
    const std::string path = instance_lock_path().string();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    // Another holder, or any other failure, means this process does not run as the single copy.
    if (rc != 0) {
        ::close(fd);
        return false;
    }
    // Held for the life of the process: the descriptor is deliberately never closed.
    return true;
}

}  // namespace pomi::platform
