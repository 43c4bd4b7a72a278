#pragma once
// Texts for the errors of the system, as UTF-8 like every text the program
// shows: a Korean sentence that says what happened and what to do, with the
// system's own words after it in brackets for support. The kinds are shared:
// the store maps SQLite's result codes and the online layer the HTTPS
// client's failures onto them, so one failure reads alike wherever it happens.
#include <string>
#include <string_view>
#include <system_error>

#include "core/src/result.h"

namespace pomi::platform {

// The kinds live in core, where every error carries one.
using ErrorKind = pomi::ErrorKind;

// The kind of a system error: errno values of either category, and on
// Windows the codes of GetLastError in the system category.
ErrorKind error_kind(const std::error_code& error);
// The kind of an errno value.
ErrorKind errno_kind(int value);

// The Korean sentence of a kind; empty for Other and for the program's own
// refusals, whose texts say everything.
std::string_view error_kind_text(ErrorKind kind);

// The sentence of kind NameTooLong, with a short folder of this system as
// its example.
std::string_view name_too_long_text();

// The sentence of `kind` followed by `raw` in brackets:
// "디스크가 꽉 찼어요. … (No space left on device)"; `raw` alone for Other.
Error described_error(ErrorKind kind, std::string_view raw);

// The system's own words for an error. On Windows the C++ library gives them
// in the ANSI code page (CP949 on a Korean PC); this reads them again in
// UTF-16 from the system, without the system's inserts ("%1").
std::string system_error_words(const std::error_code& error);

// described_error of the error's kind and the system's words.
Error error_text(const std::error_code& error);

}  // namespace pomi::platform
