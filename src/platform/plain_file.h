#pragma once
// Reading a file that someone else could have replaced: only a plain file,
// never through a link, never waiting on a pipe or a device, never more than
// was expected.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "core/src/result.h"

namespace pomi::platform {

// Hands the first `limit` bytes of the file at `path` to `sink`, piece by
// piece, and stops early when `sink` fails (its error is returned). The file
// is opened without following a link at its name and without blocking; false,
// with nothing read, when it is not a plain file (a link, a pipe, a device, a
// folder). The error text is the system's.
Result<bool> read_plain_file(const std::filesystem::path& path, std::uintmax_t limit,
                             const std::function<Status(std::string_view piece)>& sink);

}  // namespace pomi::platform
