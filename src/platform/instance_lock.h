#pragma once
// One running copy per user session: an exclusive lock on a file named after
// the session-wide name "Local\PomiParking2".
#include <filesystem>
#include <vector>

#include "core/src/result.h"

namespace pomi::platform {

// Where the lock file may lie, in the order tried: in $XDG_RUNTIME_DIR when it
// names an absolute folder, then in the temporary folder with the user id in
// the name (the temporary folder is shared by every user).
std::vector<std::filesystem::path> instance_lock_paths();

// True when this process now holds the lock, false when another copy holds it.
// A lock file that cannot be opened (a missing or read-only run-time folder)
// passes on to the next place; the error, when no place could hold the lock,
// names each file and the system's reason. The descriptor stays open (and the
// lock held) until the process ends; it is close-on-exec, so a program this
// process starts never inherits it.
Result<bool> try_single_instance();

}  // namespace pomi::platform
