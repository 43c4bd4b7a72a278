#pragma once
// Which file a path names now: the device and the file's number on it, so a
// program can tell whether the file it opened is still the one at that path
// (not deleted, moved away or replaced by another file since).
#include <cstdint>
#include <filesystem>
#include <optional>

namespace pomi::platform {

struct FileIdentity {
    std::uint64_t device = 0;  // the device (POSIX) or the volume's serial number (Windows)
    std::uint64_t file = 0;    // the inode (POSIX) or the file index (Windows)
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at `path` (a link is followed); nothing when no
// file is there or it cannot be asked.
std::optional<FileIdentity> file_identity(const std::filesystem::path& path);

}  // namespace pomi::platform
