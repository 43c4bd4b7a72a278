#pragma once
// Opening a file as a C stream by its path (the path's own form: UTF-16 on Windows).
#include <cstdio>
#include <filesystem>

namespace pomi::platform {

// std::fopen of `path` with `mode` ("rb", "wb", ...); errno tells why not when it
// gives null.
std::FILE* open_file(const std::filesystem::path& path, const char* mode);

}  // namespace pomi::platform
