#include "online/update_cleanup.h"

#include <string>
#include <system_error>

#include "online/app_version.h"
#include "online/remove_file.h"
#include "online/update_download.h"
#include "online/update_install.h"
#include "online/version.h"
#include "platform/exe_path.h"
#include "platform/leftover_files.h"
#include "platform/utf8_path.h"

namespace pomi {
namespace {

namespace fs = std::filesystem;

// The version part of a download's name.
std::string version_in_name(std::string name) {
    constexpr std::string_view prefix = "PomiParking-";
    constexpr std::string_view suffix = ".exe";
    while (name.starts_with(prefix)) name.erase(0, prefix.size());
    while (name.ends_with(suffix)) name.erase(name.size() - suffix.size());
    return name;
}

}  // namespace

void cleanup_after_update(const fs::path& data_dir) {
    cleanup_after_update(data_dir, platform::executable_path(), APP_VERSION);
}

void cleanup_after_update(const fs::path& data_dir, const std::optional<fs::path>& executable,
                          std::string_view running_version) {
    try {
        if (executable) remove_file_only(executable->parent_path() / kOldExecutableName);
        // Downloads cut off by the program's end (the second: the name of earlier versions).
        remove_file_only(data_dir / ".update-download.part");
        platform::remove_leftover_files(data_dir, [](const fs::path& p) { return is_download_temporary(p.filename()); });

        std::error_code ec;
        for (fs::directory_iterator it(data_dir / "update", ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = platform::path_text(it->path().filename());
            if (!version_is_newer(version_in_name(name), running_version)) remove_file_only(it->path());
        }
    } catch (...) {
        // nothing is reported
    }
}

}  // namespace pomi
