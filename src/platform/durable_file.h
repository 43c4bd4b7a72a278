#pragma once
// Files that never stand half-written under their final name.
#include <filesystem>
#include <string_view>

#include "core/src/result.h"

namespace pomi::platform {

// Writes `bytes` to a new temporary file in the folder of `target`, flushes it
// to disk and renames it over `target`, then flushes the folder. On failure
// `target` is as it was and the temporary file is gone. The error text is the
// system's.
Status write_file_replacing(const std::filesystem::path& target, std::string_view bytes);

// Copies `source` into a new temporary file in `folder` (a hidden name),
// flushed to disk and executable (rwxr-xr-x), and gives its path. On failure
// nothing is left behind.
Result<std::filesystem::path> stage_executable(const std::filesystem::path& source,
                                               const std::filesystem::path& folder);

// Flushes a folder's entries (renames, new names) to disk.
Status sync_folder(const std::filesystem::path& folder);

}  // namespace pomi::platform
