#pragma once
// Files that hold the records: readable by the user who runs the program only.
#include <filesystem>

#include "core/src/result.h"

namespace pomi::platform {

// Creates `file` empty, readable and writable by its owner only, when nothing
// is at that path yet; an existing file is left as it is. Files that SQLite
// later creates beside a database (its -wal and -shm) take the database
// file's permissions. The error text names the system's reason.
Status create_owner_only_file(const std::filesystem::path& file);

}  // namespace pomi::platform
