#pragma once
// Texts for the errors of the system, as UTF-8 like every text the program
// shows: a Korean sentence that says what happened and what to do, with the
// system's own words after it in brackets for support. The kinds are shared:
// the store maps SQLite's result codes and the online layer the HTTPS
// client's failures onto them, so one failure reads alike wherever it happens.
#include <string>
#include <string_view>
#include <system_error>

namespace pomi::platform {

enum class ErrorKind {
    NoPermission,      // the account may not do it (EACCES, ERROR_ACCESS_DENIED)
    ReadOnly,          // the file, folder or disk is read-only
    InUse,             // another program holds the file (a lock, a sharing violation)
    DiskFull,          // no room left on the disk
    NotFound,          // no such file or folder
    NotAProgram,       // a file that cannot be started as a program
    TimedOut,          // no answer within the time
    ConnectionClosed,  // the connection ended half way
    NoConnection,      // the other side could not be reached
    DiskError,         // the disk failed to read or write (EIO)
    Damaged,           // the file's contents are broken (a damaged database)
    NotTheFileOpened,  // the file opened earlier was deleted, moved or replaced since
    Other,             // none of these: the system's words alone
};

// The kind of a system error: errno values of either category, and on
// Windows the codes of GetLastError in the system category.
ErrorKind error_kind(const std::error_code& error);
// The kind of an errno value.
ErrorKind errno_kind(int value);

// The Korean sentence of a kind; empty for Other.
std::string_view error_kind_text(ErrorKind kind);

// The sentence of `kind` followed by `raw` in brackets:
// "디스크가 꽉 찼어요. … (No space left on device)"; `raw` alone for Other.
std::string described_error(ErrorKind kind, std::string_view raw);

// The system's own words for an error. On Windows the C++ library gives them
// in the ANSI code page (CP949 on a Korean PC); this reads them again in
// UTF-16 from the system, without the system's inserts ("%1").
std::string system_error_words(const std::error_code& error);

// described_error of the error's kind and the system's words.
std::string error_text(const std::error_code& error);

}  // namespace pomi::platform
