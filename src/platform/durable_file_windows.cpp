#include "platform/durable_file.h"

#include <windows.h>

#include "platform/error_text.h"
#include "platform/new_file.h"
#include "platform/utf8_path.h"
#include "platform/wide_text.h"

namespace pomi::platform {

Status sync_folder(const std::filesystem::path&) {
    // Windows flushes no folder on request; renames that must last are written through.
    return ok();
}

Status move_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        // Windows refuses a folder at the name as no access: said as what it is.
        if (is_plain_folder(to)) return fail(described_error(ErrorKind::NotAFile, path_text(to)));
        return fail(windows_error_text(error));
    }
    return ok();
}

}  // namespace pomi::platform
