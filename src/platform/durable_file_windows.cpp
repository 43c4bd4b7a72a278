#include "platform/durable_file.h"

#include <windows.h>

#include <atomic>
#include <string>

#include "platform/finish_temp_windows.h"
#include "platform/new_file.h"
#include "platform/unique_handle.h"
#include "platform/wide_text.h"

namespace pomi::platform {
namespace {

// A name in `folder` that no file has yet, made from `stem`, this process and
// a counter, in the form of NewFile's temporaries (".stem.unique.part") so
// that the next staging clears it as a leftover.
std::filesystem::path temp_name(const std::filesystem::path& folder, const std::filesystem::path& stem) {
    static std::atomic<unsigned> counter{0};
    std::wstring name = L"." + stem.native() + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
                        std::to_wstring(counter.fetch_add(1)) + L"-" + std::to_wstring(GetTickCount64()) + L".part";
    return folder / name;
}

}  // namespace

Status sync_folder(const std::filesystem::path&) {
    // Windows flushes no folder on request; renames that must last are written through.
    return ok();
}

Status move_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return fail(last_windows_error());
    return ok();
}

Result<std::filesystem::path> stage_executable(const std::filesystem::path& source,
                                               const std::filesystem::path& folder) {
    remove_leftover_temporaries(folder, utf8_of_wide(source.filename().native()));
    const std::filesystem::path temp = temp_name(folder, source.filename());
    if (!CopyFileW(source.c_str(), temp.c_str(), TRUE)) return fail(last_windows_error());
    UniqueHandle file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const std::string text = last_windows_error();
        DeleteFileW(temp.c_str());
        return fail(text);
    }
    if (Status done = finish_temp(file, temp); !done) return fail(done.error());
    return temp;
}

}  // namespace pomi::platform
