#include "platform/durable_file.h"

#include <windows.h>

#include "platform/wide_text.h"

namespace pomi::platform {

Status sync_folder(const std::filesystem::path&) {
    // Windows flushes no folder on request; renames that must last are written through.
    return ok();
}

Status move_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return fail(last_windows_error());
    return ok();
}

}  // namespace pomi::platform
