#include "platform/durable_file.h"

#include <windows.h>

#include <atomic>
#include <string>

#include "platform/unique_handle.h"
#include "platform/wide_text.h"

namespace pomi::platform {
namespace {

// A name in `folder` that no file has yet, made from `stem`, this process and a counter.
std::filesystem::path temp_name(const std::filesystem::path& folder, const std::filesystem::path& stem) {
    static std::atomic<unsigned> counter{0};
    std::wstring name = L"." + stem.native() + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
                        std::to_wstring(counter.fetch_add(1)) + L"-" + std::to_wstring(GetTickCount64());
    return folder / name;
}

// The system's text of the last error, after `path` is deleted.
std::unexpected<std::string> fail_and_remove(const std::filesystem::path& path) {
    const std::string text = last_windows_error();
    DeleteFileW(path.c_str());
    return fail(text);
}

bool write_all(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD part = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        DWORD wrote = 0;
        if (!WriteFile(file, bytes.data(), part, &wrote, nullptr) || wrote == 0) return false;
        bytes.remove_prefix(wrote);
    }
    return true;
}

// Flushes a finished temporary file and closes it; on failure it is deleted.
Status finish_temp(UniqueHandle& file, const std::filesystem::path& path) {
    if (!FlushFileBuffers(file.get()) || !file.close()) return fail_and_remove(path);
    return ok();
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

Status write_file_replacing(const std::filesystem::path& target, std::string_view bytes) {
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    const std::filesystem::path temp = temp_name(folder, target.filename());
    UniqueHandle file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return fail(last_windows_error());
    if (!write_all(file.get(), bytes)) {
        file.close();
        return fail_and_remove(temp);
    }
    if (Status done = finish_temp(file, temp); !done) return done;
    if (Status moved = move_replacing(temp, target); !moved) {
        DeleteFileW(temp.c_str());
        return moved;
    }
    return ok();
}

Result<std::filesystem::path> stage_executable(const std::filesystem::path& source,
                                               const std::filesystem::path& folder) {
    const std::filesystem::path temp = temp_name(folder, source.filename());
    if (!CopyFileW(source.c_str(), temp.c_str(), TRUE)) return fail(last_windows_error());
    UniqueHandle file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return fail_and_remove(temp);
    if (Status done = finish_temp(file, temp); !done) return fail(done.error());
    return temp;
}

}  // namespace pomi::platform
