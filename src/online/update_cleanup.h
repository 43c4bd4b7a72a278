#pragma once
// Clearing what an earlier self-update left behind.
#include <filesystem>
#include <optional>
#include <string_view>

namespace pomi {

// Called at every start, after the record store has opened and before the
// window opens: removes "old.exe" beside the running executable and every
// file in the folder `update` of `data_dir` whose name (without leading
// "PomiParking-" and trailing ".exe") is not a version newer than the running
// one. Folders are never removed. Every failure is ignored and nothing is shown.
void cleanup_after_update(const std::filesystem::path& data_dir);

// The same for a given executable path and running version.
void cleanup_after_update(const std::filesystem::path& data_dir,
                          const std::optional<std::filesystem::path>& executable, std::string_view running_version);

}  // namespace pomi
