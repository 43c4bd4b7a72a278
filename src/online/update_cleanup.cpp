#include "online/update_cleanup.h"

#include <string>
#include <system_error>

#include "online/app_version.h"
#include "online/remove_file.h"
#include "online/update_download.h"
#include "online/update_install.h"
#include "online/version.h"
#include "platform/exe_path.h"
#include "platform/new_file.h"
#include "platform/utf8_path.h"

namespace pomi {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "PomiParking-";
constexpr std::string_view kSuffix = ".exe";

// Whether `name` has the form of a kept download ("PomiParking-<version>.exe").
bool is_download_name(std::string_view name) {
    return name.size() > kPrefix.size() + kSuffix.size() && name.starts_with(kPrefix) && name.ends_with(kSuffix);
}

// The version part of a download's name.
std::string_view version_in_name(std::string_view name) {
    while (name.starts_with(kPrefix)) name.remove_prefix(kPrefix.size());
    while (name.ends_with(kSuffix)) name.remove_suffix(kSuffix.size());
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
        platform::remove_leftover_temporaries(data_dir, kDownloadTempName);

        // Never listed through a link: what another folder holds is not this program's.
        const fs::path updates = data_dir / "update";
        if (!platform::is_plain_folder(updates)) return;
        std::error_code ec;
        for (fs::directory_iterator it(updates, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = platform::path_text(it->path().filename());
            if (is_download_name(name) && !version_is_newer(version_in_name(name), running_version))
                remove_file_only(it->path());
        }
    } catch (...) {
        // nothing is reported
    }
}

}  // namespace pomi
