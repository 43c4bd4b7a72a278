#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace pomi::platform {

namespace {

// Adds a line "<path>: <reason of err>" to `reasons`.
void add_reason(std::string& reasons, const std::filesystem::path& path, int err) {
    reasons += '\n';
    reasons += path.string();
    reasons += ": ";
    reasons += std::generic_category().message(err);
}

}  // namespace

std::vector<std::filesystem::path> instance_lock_paths() {
    std::vector<std::filesystem::path> paths;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/')
        paths.push_back(std::filesystem::path(runtime) / "Local-PomiParking2.lock");
    std::error_code ec;
    std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    if (ec || tmp.empty()) tmp = "/tmp";
    paths.push_back(tmp / ("Local-PomiParking2-" + std::to_string(::getuid()) + ".lock"));
    return paths;
}

Result<bool> try_single_instance() {
    std::string reasons;
    for (const std::filesystem::path& path : instance_lock_paths()) {
        // No link is followed: in the shared temporary folder another user could plant one.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            add_reason(reasons, path, errno);
            continue;
        }
        int rc;
        do {
            rc = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (rc != 0 && errno == EINTR);
        if (rc == 0) return true;  // held for the life of the process: never closed
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return false;
        add_reason(reasons, path, err);
    }
    return fail("한 번만 켜지게 하는 잠금 파일을 만들지 못했어요." + reasons);
}

}  // namespace pomi::platform
