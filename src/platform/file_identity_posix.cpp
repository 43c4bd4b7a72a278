/*
 * POSIX identity and stamps come from stat and fstat. st_dev and st_ino name the file, and the
 * size plus the time of last write in nanoseconds make the stamp. own_write_stamp moves that time
 * by one nanosecond so a later write by anyone changes it.
 */
#include "platform/file_identity.h"

#include <sys/stat.h>

namespace pomi::platform {

std::optional<FileIdentity> file_identity(const std::filesystem::path& path) {
    struct stat info {};
    // stat follows links, so the identity is that of the file a link leads to.
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

std::optional<FileIdentity> open_file_identity(OpenFileHandle handle) {
    struct stat info {};
    if (::fstat(static_cast<int>(handle), &info) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

namespace {

FileStamp stamp_of(const struct stat& info) {
    return FileStamp{static_cast<std::uint64_t>(info.st_size),
                     static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

}  // namespace

std::optional<FileStamp> open_file_stamp(OpenFileHandle handle) {
    struct stat info {};
    if (::fstat(static_cast<int>(handle), &info) != 0) return std::nullopt;
    return stamp_of(info);
}

std::optional<FileStamp> own_write_stamp(OpenFileHandle handle) {
    const int fd = static_cast<int>(handle);
    struct stat info {};
    if (::fstat(fd, &info) != 0) return std::nullopt;
    // One nanosecond up or down, whichever keeps the second: never a time a
    // tick of the clock gave, as ticks are milliseconds apart.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {info.st_mtim.tv_sec, info.st_mtim.tv_nsec ^ 1}};
    // If the time cannot be set, the stamp read before the attempt is given.
    if (::futimens(fd, times) != 0) return stamp_of(info);
    // The file is read again so the stamp holds the time just set.
    return open_file_stamp(handle);
}

std::optional<FileStamp> file_stamp(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return stamp_of(info);
}

}  // namespace pomi::platform
