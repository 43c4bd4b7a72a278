#include "platform/owner_access_windows.h"

#include <sddl.h>

#include <vector>

namespace pomi::platform {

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

// "OWNER RIGHTS" would mean the Administrators group when an elevated
// administrator makes the file, and Wine leaves such a file open to no one.
OwnerOnlyAccess::OwnerOnlyAccess(bool folder) {
    const std::wstring user = current_user_sid();
    if (user.empty()) return;
    // A folder's entry also passes to the files and folders made inside it.
    const std::wstring access = std::wstring(L"D:P(A;") + (folder ? L"OICI" : L"") + L";FA;;;" + user + L")";
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(access.c_str(), SDDL_REVISION_1, &descriptor_, nullptr))
        descriptor_ = nullptr;
    attributes_ = SECURITY_ATTRIBUTES{sizeof(SECURITY_ATTRIBUTES), descriptor_, FALSE};
}

OwnerOnlyAccess::~OwnerOnlyAccess() {
    if (descriptor_ != nullptr) LocalFree(descriptor_);
}

}  // namespace pomi::platform
