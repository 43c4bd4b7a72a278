#pragma once
// The access list of what the program makes on Windows: the user who runs the
// program alone, named by the user's own SID, protected from the folder's
// list. Used by this folder's Windows files only.
#include <windows.h>

#include <string>

namespace pomi::platform {

// The user who runs the program, as a string SID ("S-1-5-21-..."); empty when
// the process token cannot be read.
std::wstring current_user_sid();

// Security attributes that give a new file (or a folder, whose list then
// passes to what is made inside) to that user alone.
class OwnerOnlyAccess {
public:
    explicit OwnerOnlyAccess(bool folder);
    ~OwnerOnlyAccess();
    OwnerOnlyAccess(const OwnerOnlyAccess&) = delete;
    OwnerOnlyAccess& operator=(const OwnerOnlyAccess&) = delete;
    // Nullptr when the list could not be made (GetLastError tells why).
    SECURITY_ATTRIBUTES* attributes() { return descriptor_ != nullptr ? &attributes_ : nullptr; }

private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_{};
};

}  // namespace pomi::platform
