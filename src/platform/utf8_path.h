#pragma once
// Paths and the program's UTF-8 texts. Inside the program every text is UTF-8;
// a path keeps the system's own form (UTF-16 on Windows), so a text becomes a
// path, and a path a text, only through these two.
#include <filesystem>
#include <string>
#include <string_view>

namespace pomi::platform {

// The path that the UTF-8 text names.
std::filesystem::path utf8_path(std::string_view text);

// The path as UTF-8 text (for messages, settings and SQLite); never throws: a
// name the system holds in no valid encoding gives its characters as '?'.
std::string path_text(const std::filesystem::path& path);

}  // namespace pomi::platform
