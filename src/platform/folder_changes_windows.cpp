#include "platform/folder_changes.h"

#include <windows.h>

#include <vector>

namespace pomi::platform {

// Change notifications on the folder's names and on the folder names of each
// folder on the way to it: the folder itself renamed, or replaced by another
// of its name (which Windows refuses while a file in it is open, Wine's host
// does not), changes a folder name in the folder above. Each is signalled once
// such a name is made, deleted or renamed, and watched again each time it was
// seen signalled. All are asked in one wait.
struct FolderChanges::Watch {
    std::vector<HANDLE> handles;

    void stop() {
        for (HANDLE handle : handles) FindCloseChangeNotification(handle);
        handles.clear();
    }
};

FolderChanges::FolderChanges(const std::filesystem::path& folder) : watch_(std::make_unique<Watch>()) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(folder, ec);
    if (ec) return;
    DWORD changes = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME;
    for (std::filesystem::path at = full;; at = at.parent_path()) {
        const HANDLE handle = FindFirstChangeNotificationW(at.c_str(), FALSE, changes);
        if (handle == INVALID_HANDLE_VALUE || watch_->handles.size() == MAXIMUM_WAIT_OBJECTS - 1) {
            if (handle != INVALID_HANDLE_VALUE) FindCloseChangeNotification(handle);
            watch_->stop();
            return;
        }
        watch_->handles.push_back(handle);
        changes = FILE_NOTIFY_CHANGE_DIR_NAME;  // above it, only the folders' names lead to it
        if (!at.has_relative_path()) break;     // the drive's root
    }
}

FolderChanges::~FolderChanges() { watch_->stop(); }

bool FolderChanges::may_have_changed() {
    std::vector<HANDLE>& handles = watch_->handles;
    if (handles.empty()) return true;
    const DWORD count = static_cast<DWORD>(handles.size());
    DWORD waited = WaitForMultipleObjects(count, handles.data(), FALSE, 0);
    if (waited == WAIT_TIMEOUT) return false;
    // Signalled (or the wait failed): watch each signalled folder again before
    // the caller looks, or stop watching, so every later call says "may have changed".
    while (waited != WAIT_TIMEOUT) {
        if (waited >= WAIT_OBJECT_0 + count || !FindNextChangeNotification(handles[waited - WAIT_OBJECT_0])) {
            watch_->stop();
            return true;
        }
        // The wait tells the first signalled handle only; the next ones are asked after it.
        const DWORD next = waited - WAIT_OBJECT_0 + 1;
        if (next == count) break;
        waited = WaitForMultipleObjects(count - next, handles.data() + next, FALSE, 0);
        if (waited != WAIT_TIMEOUT && waited < WAIT_OBJECT_0 + count - next) waited += next;
        else if (waited != WAIT_TIMEOUT) waited = WAIT_FAILED;
    }
    return true;
}

}  // namespace pomi::platform
