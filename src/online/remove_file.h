#pragma once
// Deleting a left-over file, never a folder.
#include <filesystem>
#include <system_error>

namespace pomi {

// Removes `path` unless it is a folder (or cannot be looked at); failures are ignored.
inline void remove_file_only(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
    if (ec || status.type() == std::filesystem::file_type::directory) return;
    std::filesystem::remove(path, ec);
}

}  // namespace pomi
