/*
 * POSIX halves of error_text: the kind comes from the errno value, the words from the C++ library,
 * and the long-name example uses a home folder.
 */
#include "platform/error_text.h"

namespace pomi::platform {

ErrorKind error_kind(const std::error_code& error) {
    // On POSIX both categories hold errno values.
    if (error.category() != std::generic_category() && error.category() != std::system_category())
        return ErrorKind::Other;
    return errno_kind(error.value());
}

std::string_view name_too_long_text() {
    return "폴더 경로가 너무 길어요. 포미 주차 폴더를 더 짧은 경로(예: ~/포미주차)로 옮긴 뒤 다시 해 주세요.";
}

// On POSIX the library's message is used as it is, with no re-reading.
std::string system_error_words(const std::error_code& error) { return error.message(); }

}  // namespace pomi::platform
