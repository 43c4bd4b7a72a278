#pragma once
// Clearing what an earlier self-update left behind.
#include <filesystem>
#include <optional>
#include <string_view>

namespace pomi {

// Called at every start, after the record store has opened and before the
// window opens: removes "old.exe" beside the running executable and every
// download in the folder `update` of `data_dir` ("PomiParking-<version>.exe")
// whose version is not newer than the running one. Other names, folders and
// a folder `update` that is a link are never touched. Every failure is
// ignored and nothing is shown.
void cleanup_after_update(const std::filesystem::path& data_dir);

// The same for a given executable path and running version.
void cleanup_after_update(const std::filesystem::path& data_dir,
                          const std::optional<std::filesystem::path>& executable, std::string_view running_version);

}  // namespace pomi
