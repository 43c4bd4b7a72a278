#pragma once
// Forcing written files onto the disk before they are relied on: a copy that
// gets its final name only once it is really stored.
#include <filesystem>

#include "core/src/result.h"

namespace pomi::platform {

// Flushes the file's contents and then its folder (the entry that names it)
// to the disk. The error text names what could not be flushed.
Status flush_file_and_folder(const std::filesystem::path& file);

// Flushes a folder's entries (after a rename or a removal). A file system
// that cannot flush folders counts as done.
Status flush_folder(const std::filesystem::path& folder);

}  // namespace pomi::platform
