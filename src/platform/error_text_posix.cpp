#include "platform/error_text.h"

namespace pomi::platform {

std::string error_text(const std::error_code& error) { return error.message(); }

}  // namespace pomi::platform
