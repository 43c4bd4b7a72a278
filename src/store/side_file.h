#pragma once
// The names SQLite gives the files beside a database.
#include <filesystem>

namespace pomi {

// The side file of `file` with `suffix` ("-wal", "-shm", "-journal").
inline std::filesystem::path side_file(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path side = file;
    side += suffix;
    return side;
}

}  // namespace pomi
