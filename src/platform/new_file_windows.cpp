/*
 * Holds the Windows half of NewFile and the folder helpers. Folders get an access list for the
 * owner alone. Files are made by CreateFileW with CREATE_NEW and no sharing, under a name built
 * from the process id, a shared counter and the tick count. The HANDLE is kept as an integer in
 * handle_. close_handle sets handle_ to -1 first, so a failed close is never tried again. Because
 * the file is open without sharing, discard closes it before deleting it.
 */
#include "platform/new_file.h"

#include <windows.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "platform/error_text.h"
#include "platform/owner_access_windows.h"
#include "platform/wide_text.h"

namespace pomi::platform {
namespace {

std::error_code last_error() { return {static_cast<int>(GetLastError()), std::system_category()}; }

Error last_error_text() { return error_text(last_error()); }

HANDLE handle_of(std::intptr_t value) { return reinterpret_cast<HANDLE>(value); }

}  // namespace

// Walks up to the nearest folder that is there, then makes the missing ones
// downwards, each with an access list for the user alone that passes to what
// is made inside.
std::error_code make_private_folders(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> missing;
    // The walk stops at the first folder above that exists; if that is not a folder, the call
    // fails before anything is made.
    for (std::filesystem::path p = folder; !p.empty(); p = p.parent_path()) {
        const DWORD attributes = GetFileAttributesW(p.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return std::make_error_code(std::errc::not_a_directory);
            break;
        }
        missing.push_back(p);
        // A root such as "C:\" is its own parent_path, so without this check a missing drive root
        // would loop forever.
        if (p == p.parent_path()) break;
    }
    OwnerOnlyAccess access(true);
    // With no access list nothing can be made for the owner alone, so the call fails before
    // creating any folder; a list is only needed when something is missing.
    if (!missing.empty() && access.attributes() == nullptr) return last_error();
    // The walk runs in reverse, so the topmost missing folder is made first and each
    // CreateDirectoryW finds its parent in place.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (CreateDirectoryW(it->c_str(), access.attributes())) continue;
        // Another process may make the folder between the check and the create; that counts as
        // success only if the result is a folder.
        if (GetLastError() != ERROR_ALREADY_EXISTS) return last_error();
        const DWORD attributes = GetFileAttributesW(it->c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            return std::make_error_code(std::errc::not_a_directory);
    }
    return {};
}

void make_folder_private_again(const std::filesystem::path&) {}

bool is_plain_folder(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // Junctions and links carry FILE_ATTRIBUTE_REPARSE_POINT, so a link to a folder is not a plain
    // folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

// CREATE_NEW never opens what is at the name, a link included; a name taken
// by another file is tried again with the next counter.
Result<NewFile::Made> NewFile::make_temporary(const std::filesystem::path& folder, std::string_view name,
                                              std::string_view mark) {
    static std::atomic<unsigned> counter{0};
    OwnerOnlyAccess access(false);
    if (access.attributes() == nullptr) return fail(last_error_text());
    for (int attempt = 0;; ++attempt) {
        // For process 4120, counter 7, tick 98765 and name "db", the name is
        // ".db.4120-7-98765.part".
        const std::wstring unique = std::to_wstring(GetCurrentProcessId()) + L"-" +
                                    std::to_wstring(counter.fetch_add(1)) + L"-" + std::to_wstring(GetTickCount64());
        const std::filesystem::path path = folder / (L"." + wide_text(name) + L"." + unique + wide_text(mark));
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, access.attributes(), CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file != INVALID_HANDLE_VALUE) return Made{path, reinterpret_cast<std::intptr_t>(file)};
        // Only a name clash is tried again, up to 100 times after the first try; any other error
        // ends the loop at once.
        if (GetLastError() != ERROR_FILE_EXISTS || attempt >= 100) return fail(last_error_text());
    }
}

Status NewFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        // WriteFile takes a DWORD length, so larger views go out 1 GiB at a time.
        const DWORD part = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        DWORD wrote = 0;
        if (!WriteFile(handle_of(handle_), bytes.data(), part, &wrote, nullptr)) return fail(last_error_text());
        // A write that moves no bytes would loop forever, so it is reported as an I/O error
        // instead.
        if (wrote == 0) return fail(error_text(std::make_error_code(std::errc::io_error)));
        bytes.remove_prefix(wrote);
    }
    return ok();
}

Status NewFile::close_handle(bool flush) {
    const HANDLE file = handle_of(std::exchange(handle_, -1));
    std::optional<Error> error;
    // A flush error is reported ahead of a close error, and the handle is closed either way.
    if (flush && !FlushFileBuffers(file)) error = last_error_text();
    if (!CloseHandle(file) && !error) error = last_error_text();
    if (error) return fail(std::move(*error));
    return ok();
}

// A Windows file runs by its name, whatever its access bits.
Status NewFile::set_executable() { return ok(); }

// Closed first: a file open without sharing cannot be deleted.
void NewFile::discard() {
    if (handle_ != -1) CloseHandle(handle_of(std::exchange(handle_, -1)));
    if (!path_.empty()) DeleteFileW(path_.c_str());
}

}  // namespace pomi::platform
