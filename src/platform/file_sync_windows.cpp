/*
 * Windows versions of the flush calls. A file is flushed through a handle of its own, while a
 * folder is only checked to exist and to be a folder.
 */
#include "platform/file_sync.h"

#include <windows.h>

#include "platform/wide_text.h"

namespace pomi::platform {

Status flush_folder(const std::filesystem::path& folder) {
    // Windows flushes no folder on request (a rename that must last is made
    // with MOVEFILE_WRITE_THROUGH instead): only a missing folder is an error.
    const std::filesystem::path path = folder.empty() ? std::filesystem::path(L".") : folder;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return fail(last_windows_error().wrapped("폴더를 디스크에 쓰지 못했어요(", ")"));
    // A name that exists but is not a folder is reported as ERROR_DIRECTORY, which maps to
    // NotAFolder.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return fail(windows_error_text(ERROR_DIRECTORY).wrapped("폴더를 디스크에 쓰지 못했어요(", ")"));
    return ok();
}

Status flush_file_and_folder(const std::filesystem::path& file) {
    // Write access is asked for because FlushFileBuffers needs a handle that can write. Other
    // openers may still read and write meanwhile.
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return fail(last_windows_error().wrapped("파일을 디스크에 쓰지 못했어요(", ")"));
    const bool flushed = FlushFileBuffers(handle) != 0;
    // The error code is taken before CloseHandle, which could replace the last error.
    const DWORD why = flushed ? ERROR_SUCCESS : GetLastError();
    CloseHandle(handle);
    if (!flushed) return fail(windows_error_text(why).wrapped("파일을 디스크에 쓰지 못했어요(", ")"));
    return ok();
}

}  // namespace pomi::platform
