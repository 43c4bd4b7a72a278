/*
 * Lists a folder once, keeps the plain files, not links, that the predicate accepts by absolute
 * path, and removes them only after the listing has ended.
 */
#include "platform/leftover_files.h"

#include <system_error>
#include <vector>

namespace pomi::platform {

namespace fs = std::filesystem;

void remove_leftover_files(const fs::path& folder, const std::function<bool(const fs::path&)>& is_leftover) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return;
    // The paths are collected first because a file removed while the iterator walks the folder may
    // or may not still be listed.
    std::vector<fs::path> leftovers;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        std::error_code type_ec;
        // is_regular_file follows a link, so a link to a file passes it; is_symlink then drops
        // such links.
        if (!it->is_regular_file(type_ec) || it->is_symlink(type_ec)) continue;
        const fs::path path = fs::absolute(it->path(), type_ec);
        if (!type_ec && is_leftover(path)) leftovers.push_back(path);
    }
    for (const fs::path& p : leftovers) fs::remove(p, ec);
}

}  // namespace pomi::platform
