#pragma once
// The last step of a temporary file written on Windows; used by this folder's
// Windows files only.
#include <filesystem>

#include "core/src/result.h"
#include "platform/unique_handle.h"

namespace pomi::platform {

// Flushes a finished temporary file at `path` and closes `file`; on failure it
// is closed and then deleted (a file still open without sharing cannot be
// deleted), and the error text is the system's of the first failed step.
Status finish_temp(UniqueHandle& file, const std::filesystem::path& path);

}  // namespace pomi::platform
