#include "platform/error_text.h"

namespace pomi::platform {

ErrorKind error_kind(const std::error_code& error) {
    // On POSIX both categories hold errno values.
    if (error.category() != std::generic_category() && error.category() != std::system_category())
        return ErrorKind::Other;
    return errno_kind(error.value());
}

std::string system_error_words(const std::error_code& error) { return error.message(); }

}  // namespace pomi::platform
