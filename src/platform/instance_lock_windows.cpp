#include "platform/instance_lock.h"

#include <windows.h>

#include <string>

#include "platform/owner_access_windows.h"
#include "platform/owner_only_file.h"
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
    // opened itself, never followed. It is made its owner's alone, whatever
    // the folder's access list; one an earlier version left with the folder's
    // list is made again (a held one cannot be deleted: its holder shares
    // nothing, and the open below then finds it held).
    const std::filesystem::path lock = data_folder / kDataFolderLockName;
    const DWORD attributes = GetFileAttributesW(lock.c_str());
    const DWORD not_a_file = FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & not_a_file) == 0 && !is_owner_only(lock))
        (void)DeleteFileW(lock.c_str());
    OwnerOnlyAccess owner_only(false);
    HANDLE file = CreateFileW(lock.c_str(), GENERIC_READ | GENERIC_WRITE, 0, owner_only.attributes(), OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        const std::string text = last_windows_error();
        CloseHandle(mutex);
        if (error == ERROR_SHARING_VIOLATION) return false;
        return fail("한 번만 켜지게 하는 잠금 파일을 만들지 못했어요.\n" + path_text(lock) + ": " + text);
    }
    return true;  // both handles stay open until the process ends
}

}  // namespace pomi::platform
