#include "platform/instance_lock.h"

#include <windows.h>

#include <string>

#include "platform/error_text.h"
#include "platform/new_file.h"
#include "platform/utf8_path.h"
#include "platform/wide_text.h"

namespace pomi::platform {

Result<bool> try_single_instance(const std::filesystem::path& data_folder) {
    // Not inheritable (no security attributes): a program this process starts never holds it.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Local\\PomiParking2");
    if (mutex == nullptr) return fail("한 번만 켜지게 하는 잠금을 만들지 못했어요.\n" + last_windows_error());
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    // The data folder's own lock: a file open without sharing, which a second
    // copy cannot open whatever session it runs in. A link at its name is
    // opened itself, never followed.
    if (Status made = make_data_folder(data_folder); !made) {
        CloseHandle(mutex);
        return fail(std::move(made.error()));
    }
    const std::filesystem::path lock = data_folder / kDataFolderLockName;
    HANDLE file = CreateFileW(lock.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        const std::string text = last_windows_error();
        CloseHandle(mutex);
        if (error == ERROR_SHARING_VIOLATION) return false;
        return fail(error_kind(std::error_code(static_cast<int>(error), std::system_category())),
                    "한 번만 켜지게 하는 잠금 파일을 만들지 못했어요.\n" + path_text(lock) + ": " + text);
    }
    return true;  // both handles stay open until the process ends
}

}  // namespace pomi::platform
