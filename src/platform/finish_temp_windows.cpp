/*
 * Flushes and closes a finished temporary file; on failure it deletes the file and returns the
 * system text of the first step that failed.
 */
#include "platform/finish_temp_windows.h"

#include <string>

#include "platform/wide_text.h"

namespace pomi::platform {

Status finish_temp(UniqueHandle& file, const std::filesystem::path& path) {
    const bool flushed = FlushFileBuffers(file.get()) != 0;
    // Read now, before closing can replace the system's last error.
    const std::string why = flushed ? std::string() : last_windows_error();
    const bool closed = file.close();
    if (flushed && closed) return ok();
    const std::string text = why.empty() ? last_windows_error() : why;
    DeleteFileW(path.c_str());
    return fail(text);
}

}  // namespace pomi::platform
