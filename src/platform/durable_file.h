#pragma once
// Files that never stand half-written under their final name.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/src/result.h"

namespace pomi::platform {

// Writes `bytes` to a new temporary file in the folder of `target` (a NewFile:
// owner-only, never through a link), flushes it to disk and renames it over
// `target`, then flushes the folder. On failure `target` is as it was and the
// temporary file is gone. The error text is the system's. Portable.
Status write_file_replacing(const std::filesystem::path& target, std::string_view bytes);

// Copies the first `limit` bytes of `source` into a new temporary file in
// `folder` (a NewFile named after `source`), flushed to disk and executable
// (POSIX: rwxr-xr-x), and gives its path, which the caller then owns. Nothing,
// when `source` is not a plain file (a link, a pipe, a device): it is never
// followed or waited on. On failure nothing is left behind.
Result<std::optional<std::filesystem::path>> stage_executable(const std::filesystem::path& source,
                                                              const std::filesystem::path& folder,
                                                              std::uintmax_t limit);

// Flushes a folder's entries (renames, new names) to disk. Windows flushes
// no folder on request: there it does nothing, and move_replacing writes
// its rename through instead.
Status sync_folder(const std::filesystem::path& folder);

// Gives the file `from` the name `to` in the same folder, replacing a file of
// that name, and makes the change last (POSIX: the folder flushed; Windows:
// MoveFileExW written through). The error text is the system's.
Status move_replacing(const std::filesystem::path& from, const std::filesystem::path& to);

// How the file of the running program can be replaced. POSIX: a new file may
// take its name while it runs (the program keeps its old file), so the old
// version is kept under a second name first. Windows: the running file cannot
// be overwritten or deleted, only renamed, so it is moved aside to free its
// name for the new one.
enum class ExecutableSwap { KeepBeside, MoveAside };
#ifdef _WIN32
inline constexpr ExecutableSwap kExecutableSwap = ExecutableSwap::MoveAside;
#else
inline constexpr ExecutableSwap kExecutableSwap = ExecutableSwap::KeepBeside;
#endif

}  // namespace pomi::platform
