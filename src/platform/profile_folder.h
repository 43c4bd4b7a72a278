#pragma once
// The user's profile folder (where exports go).
#include <filesystem>
#include <optional>

namespace pomi::platform {

// USERPROFILE when set and not empty, else HOME when set and not empty, else nothing.
std::optional<std::filesystem::path> profile_folder();

}  // namespace pomi::platform
