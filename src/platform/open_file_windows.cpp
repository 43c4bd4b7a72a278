#include "platform/open_file.h"

#include <string>

namespace pomi::platform {

std::FILE* open_file(const std::filesystem::path& path, const char* mode) {
    // Not inherited by programs this process starts ("N").
    std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    wide_mode += L'N';
    return _wfopen(path.c_str(), wide_mode.c_str());
}

}  // namespace pomi::platform
