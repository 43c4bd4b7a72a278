#include "platform/owner_only_file.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <array>
#include <vector>

#include "platform/wide_text.h"

namespace pomi::platform {
namespace {

// The user who runs the program, as a string SID ("S-1-5-21-..."); empty when
// the process token cannot be read.
std::wstring current_user_sid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> user(size);
    wchar_t* text = nullptr;
    if (size > 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size))
        ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text);
    CloseHandle(token);
    std::wstring sid = text != nullptr ? std::wstring(text) : std::wstring();
    if (text != nullptr) LocalFree(text);
    return sid;
}

}  // namespace

// The new file's access list is protected from the folder's and grants every
// right to the user who runs the program, named by the user's own SID:
// "OWNER RIGHTS" would mean the Administrators group when an elevated
// administrator makes the file, and Wine leaves such a file open to no one.
Status create_owner_only_file(const std::filesystem::path& file) {
    const std::wstring user = current_user_sid();
    if (user.empty()) return fail("파일 권한을 만들지 못했어요(" + last_windows_error() + "): " + utf8_of_wide(file.native()));
    const std::wstring access = L"D:P(A;;FA;;;" + user + L")";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(access.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
        return fail("파일 권한을 만들지 못했어요(" + last_windows_error() + "): " + utf8_of_wide(file.native()));
    SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), descriptor, FALSE};
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, &attributes, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD error = GetLastError();
    LocalFree(descriptor);
    if (handle == INVALID_HANDLE_VALUE) {
        if (error == ERROR_FILE_EXISTS) return ok();
        return fail("파일을 만들지 못했어요(" + utf8_of_wide(file.native()) + "): " + windows_error_text(error));
    }
    CloseHandle(handle);
    return ok();
}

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
