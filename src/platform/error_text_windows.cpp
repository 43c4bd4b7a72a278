/*
 * Windows halves of error_text. System-category codes are GetLastError codes and have their own
 * mapping; generic-category codes go through errno_kind. Messages are fetched in UTF-16 or re-read
 * from the ANSI code page, and given as UTF-8.
 */
#include "platform/error_text.h"

#include <windows.h>

#include "platform/wide_text.h"

namespace pomi::platform {
namespace {

// Only codes whose remedy matches a kind are listed. Both ERROR_TIMEOUT and WAIT_TIMEOUT count as
// TimedOut, and anything else is Other.
ErrorKind windows_error_kind(unsigned long code) {
    switch (code) {
        case ERROR_ACCESS_DENIED:
        case ERROR_PRIVILEGE_NOT_HELD: return ErrorKind::NoPermission;
        case ERROR_WRITE_PROTECT: return ErrorKind::ReadOnly;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE: return ErrorKind::InUse;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ErrorKind::DiskFull;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE: return ErrorKind::NotFound;
        case ERROR_DIRECTORY: return ErrorKind::NotAFolder;
        case ERROR_BAD_EXE_FORMAT:
        case ERROR_EXE_MACHINE_TYPE_MISMATCH: return ErrorKind::NotAProgram;
        case ERROR_CRC:
        case ERROR_READ_FAULT:
        case ERROR_WRITE_FAULT:
        case ERROR_IO_DEVICE: return ErrorKind::DiskError;
        case ERROR_FILE_CORRUPT:
        case ERROR_DISK_CORRUPT: return ErrorKind::Damaged;
        case ERROR_CANT_RESOLVE_FILENAME: return ErrorKind::LinkInTheWay;
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_BUFFER_OVERFLOW: return ErrorKind::NameTooLong;
        case ERROR_NOT_SAME_DEVICE: return ErrorKind::OtherDisk;
        case ERROR_TIMEOUT:
        case WAIT_TIMEOUT: return ErrorKind::TimedOut;
        default: return ErrorKind::Other;
    }
}

}  // namespace

std::string_view name_too_long_text() {
    // The backslash is doubled in the literal, so the text shows one backslash after the drive
    // letter.
    return "폴더 경로가 너무 길어요. 포미 주차 폴더를 더 짧은 경로(예: C:\\포미주차)로 옮긴 뒤 다시 해 주세요.";
}

ErrorKind error_kind(const std::error_code& error) {
    // On Windows the system category carries GetLastError codes, not errno values, so the two
    // categories go through different tables.
    if (error.category() == std::system_category()) return windows_error_kind(static_cast<unsigned long>(error.value()));
    if (error.category() == std::generic_category()) return errno_kind(error.value());
    return ErrorKind::Other;
}

std::string system_error_words(const std::error_code& error) {
    if (error.category() == std::system_category()) return windows_system_words(static_cast<unsigned long>(error.value()));
    // The C library's texts (errno): read from the ANSI code page.
    const std::string ansi = error.message();
    if (ansi.empty()) return ansi;
    const int size = static_cast<int>(ansi.size());
    // With no output buffer, this first call only measures: it returns the number of UTF-16 units
    // needed.
    const int units = MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, nullptr, 0);
    // If the text cannot be measured, the ANSI bytes are returned as they are rather than nothing.
    if (units <= 0) return ansi;
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, wide.data(), units);
    return utf8_of_wide(wide);
}

}  // namespace pomi::platform
