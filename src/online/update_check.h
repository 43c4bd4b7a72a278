#pragma once
// Finding, downloading and keeping a newer version.
#include <filesystem>
#include <string>
#include <string_view>

#include "online/online_config.h"
#include "online/online_types.h"

namespace pomi {

inline constexpr std::string_view UPDATE_MANIFEST_PATH = "/parking/latest.json";

// Where the list's `file` is fetched from: a `file` of four or more characters
// starting with "http" as it stands, otherwise the folder of the list's URL,
// "/" and `file` without its leading "/"s.
std::string resolve_download_url(std::string_view list_url, std::string_view file);

// The name a downloaded version is kept under in the folder `update`.
std::string update_file_name(std::string_view version);

// Fetches the update list (at most `update_list_limit` bytes); when it offers
// a version newer than the running one, downloads the file (at most
// `update_file_limit` bytes) into a temporary file of `data_dir` while hashing
// it, verifies it and keeps it as `update_file_name` in the folder `update` of
// `data_dir`. A file that fails, is cut short, is too large or is not verified
// never appears under that name. Blocks for at most the update
// request limit per request; never throws.
UpdateCheckResult check_for_update(const OnlineConfig& config, const std::filesystem::path& data_dir);

}  // namespace pomi
