/*
 * Hands the path's narrow native string straight to std::fopen.
 */
#include "platform/open_file.h"

namespace pomi::platform {

std::FILE* open_file(const std::filesystem::path& path, const char* mode) { return std::fopen(path.c_str(), mode); }

}  // namespace pomi::platform
