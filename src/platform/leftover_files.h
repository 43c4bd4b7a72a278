#pragma once
// Clearing what an interrupted write left behind in a folder.
#include <filesystem>
#include <functional>

namespace pomi::platform {

// Removes the plain files of `folder` (not folders, not links) for which
// `is_leftover` is true of their full path. Errors of listing or removing are
// ignored: a leftover that stays is tried again next time. Portable.
void remove_leftover_files(const std::filesystem::path& folder,
                           const std::function<bool(const std::filesystem::path&)>& is_leftover);

}  // namespace pomi::platform
