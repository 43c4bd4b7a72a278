#include "platform/profile_folder.h"

#include <cstdlib>

namespace pomi::platform {

std::optional<std::filesystem::path> profile_folder() {
    // The UTF-16 environment: the narrow one holds the ANSI code page's text.
    for (const wchar_t* name : {L"USERPROFILE", L"HOME"}) {
        const wchar_t* value = _wgetenv(name);
        if (value != nullptr && value[0] != L'\0') return std::filesystem::path(value);
    }
    return std::nullopt;
}

}  // namespace pomi::platform
