#include "platform/file_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/error_text.h"

namespace pomi::platform {
namespace {

Error why(int err) { return error_text(std::error_code(err, std::system_category())); }

// Opens `path` with `flags`, fsyncs it and closes it; the errno of the first
// failure, or 0.
int sync_path(const std::filesystem::path& path, int flags) {
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    int err = 0;
    if (::fsync(fd) != 0) err = errno;
    ::close(fd);
    return err;
}

}  // namespace

Status flush_folder(const std::filesystem::path& folder) {
    const int err = sync_path(folder.empty() ? std::filesystem::path(".") : folder, O_RDONLY | O_DIRECTORY);
    // Some file systems (and some removable drives) cannot flush a folder.
    if (err != 0 && err != EINVAL && err != ENOTSUP && err != EROFS)
        return fail(why(err).wrapped("폴더를 디스크에 쓰지 못했어요(", ")"));
    return ok();
}

Status flush_file_and_folder(const std::filesystem::path& file) {
    if (const int err = sync_path(file, O_RDONLY); err != 0)
        return fail(why(err).wrapped("파일을 디스크에 쓰지 못했어요(", ")"));
    return flush_folder(file.parent_path());
}

}  // namespace pomi::platform
