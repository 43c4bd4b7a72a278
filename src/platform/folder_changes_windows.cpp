#include "platform/folder_changes.h"

#include <windows.h>

namespace pomi::platform {

// A change notification on the folder's names: signalled once a name in it is
// made, deleted or renamed, and watched again each time it was seen signalled.
struct FolderChanges::Watch {
    HANDLE handle = INVALID_HANDLE_VALUE;
};

FolderChanges::FolderChanges(const std::filesystem::path& folder) : watch_(std::make_unique<Watch>()) {
    watch_->handle = FindFirstChangeNotificationW(folder.c_str(), FALSE,
                                                  FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME);
}

FolderChanges::~FolderChanges() {
    if (watch_->handle != INVALID_HANDLE_VALUE) FindCloseChangeNotification(watch_->handle);
}

bool FolderChanges::watching() const { return watch_->handle != INVALID_HANDLE_VALUE; }

bool FolderChanges::may_have_changed() {
    HANDLE& handle = watch_->handle;
    if (handle == INVALID_HANDLE_VALUE) return true;
    const DWORD waited = WaitForSingleObject(handle, 0);
    if (waited == WAIT_TIMEOUT) return false;
    // Signalled (or the wait failed): watch again before the caller looks, or
    // stop watching, so every later call says "may have changed".
    if (waited != WAIT_OBJECT_0 || !FindNextChangeNotification(handle)) {
        FindCloseChangeNotification(handle);
        handle = INVALID_HANDLE_VALUE;
    }
    return true;
}

}  // namespace pomi::platform
