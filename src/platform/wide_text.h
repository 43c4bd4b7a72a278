#pragma once
// UTF-8 texts and the UTF-16 of the Windows calls; used by this folder's
// Windows files only.
#include <string>
#include <string_view>

#include "core/src/result.h"

namespace pomi::platform {

// UTF-16 of a UTF-8 text; a malformed sequence becomes U+FFFD.
std::wstring wide_text(std::string_view utf8);

// UTF-8 of a UTF-16 text; a lone surrogate becomes U+FFFD.
std::string utf8_of_wide(std::wstring_view wide);

// The system's own words for an error code of GetLastError, without the line
// break at its end and without the placeholders of its inserts ("%1"); the
// code itself when the system has no text.
std::string windows_system_words(unsigned long code);
// error_text (platform/error_text.h) of an error code of GetLastError: the
// Korean sentence of its kind and the system's words in brackets.
Error windows_error_text(unsigned long code);

// windows_error_text of the calling thread's last error.
Error last_windows_error();

}  // namespace pomi::platform
