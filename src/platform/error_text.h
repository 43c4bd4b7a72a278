#pragma once
// The system's text for an error code, as UTF-8 like every text the program
// shows. On Windows the C++ library gives it in the ANSI code page (CP949 on
// a Korean PC); this reads it again in UTF-16 from the system.
#include <string>
#include <system_error>

namespace pomi::platform {

std::string error_text(const std::error_code& error);

}  // namespace pomi::platform
