#include "platform/file_identity.h"

#include <windows.h>

namespace pomi::platform {

namespace {

// Asks `ask` about the file at `path` through a handle of its own with
// `access` (reading only), shared every way: asking never stands in the way
// of another program that has the file open.
template <class Ask>
auto ask_by_path(const std::filesystem::path& path, DWORD access, Ask ask) -> decltype(ask(OpenFileHandle{})) {
    const HANDLE handle = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    auto answer = ask(reinterpret_cast<OpenFileHandle>(handle));
    CloseHandle(handle);
    return answer;
}

}  // namespace

std::optional<FileIdentity> file_identity(const std::filesystem::path& path) {
    return ask_by_path(path, FILE_READ_ATTRIBUTES, open_file_identity);
}

std::optional<FileStamp> file_stamp(const std::filesystem::path& path) {
    return ask_by_path(path, FILE_READ_ATTRIBUTES | FILE_READ_DATA, open_file_stamp);
}

std::optional<FileIdentity> open_file_identity(OpenFileHandle handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(reinterpret_cast<HANDLE>(handle), &info) == 0) return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::optional<FileStamp> open_file_stamp(OpenFileHandle handle) {
    const HANDLE file = reinterpret_cast<HANDLE>(handle);
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file, &size) == 0) return std::nullopt;
    // Read at the offset given with the call, as SQLite reads and writes.
    unsigned char head[100] = {};
    OVERLAPPED at{};
    DWORD got = 0;
    if (ReadFile(file, head, sizeof head, &got, &at) == 0 && GetLastError() != ERROR_HANDLE_EOF) return std::nullopt;
    std::uint64_t digest = 14695981039346656037ULL;  // FNV-1a
    for (DWORD i = 0; i < got; ++i) digest = (digest ^ head[i]) * 1099511628211ULL;
    return FileStamp{static_cast<std::uint64_t>(size.QuadPart), static_cast<std::int64_t>(digest)};
}

std::optional<FileStamp> own_write_stamp(OpenFileHandle handle) { return open_file_stamp(handle); }

}  // namespace pomi::platform
