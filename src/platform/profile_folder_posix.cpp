/*
 * Returns the first non-empty value of USERPROFILE, then HOME; an empty USERPROFILE with HOME=/h
 * gives /h.
 */
#include "platform/profile_folder.h"

#include <cstdlib>

namespace pomi::platform {

std::optional<std::filesystem::path> profile_folder() {
    for (const char* name : {"USERPROFILE", "HOME"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') return std::filesystem::path(value);
    }
    return std::nullopt;
}

}  // namespace pomi::platform
