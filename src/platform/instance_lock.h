#pragma once
// One running copy per user session: an exclusive lock on a file named after
// the session-wide name "Local\PomiParking2".
#include <filesystem>

namespace pomi::platform {

// The lock file: in $XDG_RUNTIME_DIR when it names an absolute folder, else in
// the temporary folder with the user id in the name (the temporary folder is
// shared by every user).
std::filesystem::path instance_lock_path();

// True when this process now holds the lock. The descriptor stays open (and
// the lock held) until the process ends; it is close-on-exec, so a program this
// process starts never inherits it. False when another process holds it or the
// lock file cannot be opened.
bool acquire_single_instance();

}  // namespace pomi::platform
