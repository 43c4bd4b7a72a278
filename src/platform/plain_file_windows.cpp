#include "platform/plain_file.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/unique_handle.h"
#include "platform/wide_text.h"

namespace pomi::platform {

Result<bool> read_plain_file(const std::filesystem::path& path, std::uintmax_t limit,
                             const std::function<Status(std::string_view piece)>& sink) {
    // FILE_FLAG_OPEN_REPARSE_POINT: a link (or junction) at the name is opened itself, never followed.
    // FILE_FLAG_BACKUP_SEMANTICS: a folder at the name opens too, to be told as no plain file
    // rather than refused as no access.
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN,
                                  nullptr));
    if (!file.valid()) return fail(last_windows_error());
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file.get()) != FILE_TYPE_DISK) return false;
    if (!GetFileInformationByHandle(file.get(), &info)) return fail(last_windows_error());
    if ((info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) != 0)
        return false;
    std::vector<char> chunk(1 << 16);
    while (limit > 0) {
        const DWORD want = static_cast<DWORD>(std::min<std::uintmax_t>(limit, chunk.size()));
        DWORD got = 0;
        if (!ReadFile(file.get(), chunk.data(), want, &got, nullptr)) return fail(last_windows_error());
        if (got == 0) break;
        limit -= got;
        if (Status taken = sink(std::string_view(chunk.data(), got)); !taken) return fail(std::move(taken.error()));
    }
    return true;
}

}  // namespace pomi::platform
