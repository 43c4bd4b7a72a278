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

// A file the program holds open, as the system gave it: a file descriptor on
// POSIX, a HANDLE on Windows.
using OpenFileHandle = std::intptr_t;

// The identity of the file an open handle is on, wherever its path leads now.
std::optional<FileIdentity> open_file_identity(OpenFileHandle handle);

// What a write to a file changes: its size and, on POSIX, the time of its
// last write (nanoseconds). Windows may set that time only once a handle of
// the file closes, so that it cannot tell the program's own writes from
// another's; there `written` is a digest of the file's first 100 bytes (a
// database's header, which SQLite changes with the file's first page, and a
// copy of another database brings with it). Another program that writes the
// file, a copy made over it in place included, changes one of them.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t written = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of an open file, read through its handle (one system call).
std::optional<FileStamp> open_file_stamp(OpenFileHandle handle);
// The stamp of an open file the program has just written, made its own. A
// clock that moves in ticks of milliseconds (POSIX file systems that do not
// date writes finer) gives another program's write in the same tick the same
// time as the program's, and a copy of the same size would pass unseen; so,
// where the file's times can be set, its time of last write is moved by one
// nanosecond, off every tick, and a later write of anybody's dates it anew.
// Elsewhere (Windows' stamp holds no time), or when the time cannot be set
// (a file of another account), as open_file_stamp.
std::optional<FileStamp> own_write_stamp(OpenFileHandle handle);
// The stamp of the file at `path` (a link is followed).
std::optional<FileStamp> file_stamp(const std::filesystem::path& path);

}  // namespace pomi::platform
