#include "platform/owner_only_file.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <array>

#include "platform/owner_access_windows.h"
#include "platform/wide_text.h"

namespace pomi::platform {
namespace {

// The new file's access list grants every right to the user who runs the
// program alone. FILE_FLAG_OPEN_REPARSE_POINT with CREATE_NEW: a link at the
// name is never followed.
Status create(const std::filesystem::path& file, bool existing_kept) {
    OwnerOnlyAccess access(false);
    if (access.attributes() == nullptr)
        return fail(last_windows_error().wrapped("파일 권한을 만들지 못했어요(", "): " + utf8_of_wide(file.native())));
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, access.attributes(), CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    const DWORD error = GetLastError();
    if (handle == INVALID_HANDLE_VALUE) {
        if (error == ERROR_FILE_EXISTS && is_link(file)) return fail(link_refused_error(file));
        if (error == ERROR_FILE_EXISTS && existing_kept) return ok();
        return fail(windows_error_text(error).wrapped("파일을 만들지 못했어요(" + utf8_of_wide(file.native()) + "): "));
    }
    CloseHandle(handle);
    return ok();
}

}  // namespace

Status create_owner_only_file(const std::filesystem::path& file) { return create(file, true); }

Status create_new_owner_only_file(const std::filesystem::path& file) { return create(file, false); }

bool is_link(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

std::error_code link_in_the_way_error() { return {ERROR_CANT_RESOLVE_FILENAME, std::system_category()}; }

// Every entry that allows access names the file's owner, the user who runs the
// program, "OWNER RIGHTS" or the system itself (as root on POSIX); entries that
// only pass down to files inside a folder do not count.
bool is_owner_only(const std::filesystem::path& file) {
    PSID owner = nullptr;
    PACL access = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(file.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                              &owner, nullptr, &access, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    std::array<PSID, 3> allowed{};
    const std::array<std::wstring, 3> allowed_text{current_user_sid(), L"S-1-3-4", L"S-1-5-18"};
    for (std::size_t i = 0; i < allowed.size(); ++i) ConvertStringSidToSidW(allowed_text[i].c_str(), &allowed[i]);
    bool only = access != nullptr;  // no list at all: open to everyone
    for (DWORD i = 0; only && i < access->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(access, i, &entry)) {
            only = false;
            break;
        }
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        if ((header->AceFlags & INHERIT_ONLY_ACE) != 0 || header->AceType == ACCESS_DENIED_ACE_TYPE) continue;
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) {
            only = false;
            break;
        }
        PSID who = const_cast<DWORD*>(&static_cast<const ACCESS_ALLOWED_ACE*>(entry)->SidStart);
        only = EqualSid(who, owner);
        for (PSID sid : allowed) only = only || (sid != nullptr && EqualSid(who, sid));
    }
    for (PSID sid : allowed)
        if (sid != nullptr) LocalFree(sid);
    LocalFree(descriptor);
    return only;
}

}  // namespace pomi::platform
