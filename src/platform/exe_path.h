#pragma once
// Where the running executable lies.
#include <filesystem>
#include <optional>

namespace pomi::platform {

// The path of the running executable, read once (from /proc/self/exe) and then
// remembered; nothing when it cannot be read.
const std::optional<std::filesystem::path>& executable_path();

}  // namespace pomi::platform
