#include "platform/file_identity.h"

#include <windows.h>

namespace pomi::platform {

namespace {

// Asks `ask` about the file at `path` through a handle of its own that reads
// attributes only, shared every way: asking never stands in the way of
// another program that has the file open.
template <class Ask>
auto ask_by_path(const std::filesystem::path& path, Ask ask) -> decltype(ask(OpenFileHandle{})) {
    const HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    auto answer = ask(reinterpret_cast<OpenFileHandle>(handle));
    CloseHandle(handle);
    return answer;
}

}  // namespace

std::optional<FileIdentity> file_identity(const std::filesystem::path& path) {
    return ask_by_path(path, open_file_identity);
}

std::optional<FileStamp> file_stamp(const std::filesystem::path& path) { return ask_by_path(path, open_file_stamp); }

std::optional<FileIdentity> open_file_identity(OpenFileHandle handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(reinterpret_cast<HANDLE>(handle), &info) == 0) return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::optional<FileStamp> open_file_stamp(OpenFileHandle handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(reinterpret_cast<HANDLE>(handle), &info) == 0) return std::nullopt;
    return FileStamp{(static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
                     static_cast<std::int64_t>((static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                                               info.ftLastWriteTime.dwLowDateTime)};
}

}  // namespace pomi::platform
