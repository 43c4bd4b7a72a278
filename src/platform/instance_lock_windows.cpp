#include "platform/instance_lock.h"

#include <windows.h>

#include "platform/wide_text.h"

namespace pomi::platform {

Result<bool> try_single_instance() {
    // Not inheritable (no security attributes): a program this process starts never holds it.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Local\\PomiParking2");
    if (mutex == nullptr) return fail("한 번만 켜지게 하는 잠금을 만들지 못했어요.\n" + last_windows_error());
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    return true;  // the handle stays open until the process ends
}

}  // namespace pomi::platform
