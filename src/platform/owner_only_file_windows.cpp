#include "platform/owner_only_file.h"

#include <windows.h>
#include <sddl.h>

#include "platform/wide_text.h"

namespace pomi::platform {

// The new file's access list is protected from the folder's and grants its
// owner alone every right ("OW": the owner of the file, whoever made it).
Status create_owner_only_file(const std::filesystem::path& file) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;FA;;;OW)", SDDL_REVISION_1, &descriptor,
                                                              nullptr))
        return fail("파일 권한을 만들지 못했어요(" + last_windows_error() + "): " + utf8_of_wide(file.native()));
    SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), descriptor, FALSE};
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, &attributes, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD error = GetLastError();
    LocalFree(descriptor);
    if (handle == INVALID_HANDLE_VALUE) {
        if (error == ERROR_FILE_EXISTS) return ok();
        return fail("파일을 만들지 못했어요(" + windows_error_text(error) + "): " + utf8_of_wide(file.native()));
    }
    CloseHandle(handle);
    return ok();
}

}  // namespace pomi::platform
