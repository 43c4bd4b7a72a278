/*
 * Lists the entries directly inside one folder, not its subfolders, as UTF-8 names via
 * platform::path_text. The sort makes the result independent of the order the directory iterator
 * returns entries in.
 */
#pragma once
// The names in a folder, sorted, as UTF-8.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/utf8_path.h"

namespace pomi::testing {

inline std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
        names.push_back(platform::path_text(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace pomi::testing
