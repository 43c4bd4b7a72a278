#include "platform/instance_lock.h"

#include <windows.h>

#include <string>

#include "platform/error_text.h"
#include "platform/new_file.h"
#include "platform/owner_access_windows.h"
#include "platform/owner_only_file.h"
#include "platform/utf8_path.h"
#include "platform/wide_text.h"

namespace pomi::platform {

namespace {

// What this process holds: the session's mutex, the data folder's lock file and the ending mark.
HANDLE held_mutex = nullptr;
HANDLE held_file = INVALID_HANDLE_VALUE;
HANDLE held_ending = INVALID_HANDLE_VALUE;

// Opens `lock` without sharing: while one process has it open no other can.
// A link at its name is opened itself, never followed; not inheritable. A file
// it makes is its owner's alone, whatever the folder's access list.
HANDLE open_unshared(const std::filesystem::path& lock) {
    OwnerOnlyAccess owner_only(false);
    return CreateFileW(lock.c_str(), GENERIC_READ | GENERIC_WRITE, 0, owner_only.attributes(), OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// Why the lock file at `lock` could not be opened. Windows refuses to open a
// folder (or a junction or a link to one) as a file with "access denied": it
// is told as what it is, in the words the other systems give it.
Error open_failure(const std::filesystem::path& lock, DWORD error) {
    if (error == ERROR_ACCESS_DENIED) {
        const DWORD attributes = GetFileAttributesW(lock.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            return described_error(ErrorKind::LinkInTheWay, "");
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return described_error(ErrorKind::NotAFile, "");
    }
    return windows_error_text(error);
}

void close_held(HANDLE& file) {
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
}

// True when another process has the lock file at `path` open; a file that
// is not there is held by nobody (and is not made). Free: let go at once.
bool held_elsewhere(const std::filesystem::path& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(file);
    return false;
}

}  // namespace

Result<bool> try_single_instance(const std::filesystem::path& data_folder) {
    // Not inheritable (no security attributes): a program this process starts never holds it.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Local\\PomiParking2");
    if (mutex == nullptr) return fail(last_windows_error().wrapped("한 번만 켜지게 하는 잠금을 만들지 못했어요.\n"));
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    // The data folder is made only by the copy that holds the session's lock.
    if (Status made = make_data_folder(data_folder); !made) {
        CloseHandle(mutex);
        return fail(std::move(made.error()));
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
    HANDLE file = open_unshared(lock);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        CloseHandle(mutex);
        if (error == ERROR_SHARING_VIOLATION) return false;
        return fail(open_failure(lock, error).wrapped("한 번만 켜지게 하는 잠금 파일을 만들지 못했어요.\n" + path_text(lock) + ": "));
    }
    // Both stay open until release_single_instance or the end of the process.
    held_mutex = mutex;
    held_file = file;
    return true;
}

void release_single_instance() {
    close_held(held_file);
    if (held_mutex != nullptr) CloseHandle(held_mutex);  // the last handle: the name is free again
    held_mutex = nullptr;
}

Status hold_ending_mark(const std::filesystem::path& data_folder) {
    if (held_ending != INVALID_HANDLE_VALUE) return ok();
    const std::filesystem::path lock = data_folder / kEndingLockName;
    held_ending = open_unshared(lock);
    if (held_ending == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return fail(open_failure(lock, error).wrapped("끝나는 중이라는 표시를 하지 못했어요.\n" + path_text(lock) + ": "));
    }
    return ok();
}

void drop_ending_mark() { close_held(held_ending); }

bool ending_mark_held() { return held_ending != INVALID_HANDLE_VALUE; }

bool another_copy_ending(const std::filesystem::path& data_folder) {
    if (ending_mark_held()) return false;  // this process's own mark
    return held_elsewhere(data_folder / kEndingLockName);
}

bool another_copy_running(const std::filesystem::path& data_folder) {
    if (held_file != INVALID_HANDLE_VALUE) return false;  // this process's own lock
    return held_elsewhere(data_folder / kDataFolderLockName);
}

}  // namespace pomi::platform
