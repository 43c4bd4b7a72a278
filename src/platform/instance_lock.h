#pragma once
// One running copy per user session and per data folder: an exclusive lock
// on a file named after the session-wide name "Local\PomiParking2", and one
// on a file inside the data folder, so a copy started with other
// surroundings (another run-time folder) is still a second copy.
#include <filesystem>
#include <vector>

#include "core/src/result.h"

namespace pomi::platform {

// The lock file's name inside the data folder.
inline constexpr const char* kDataFolderLockName = "pomi-parking.lock";

// Where the session's lock file may lie, in the order tried: in
// $XDG_RUNTIME_DIR when it names an absolute folder, then in the temporary
// folder with the user id in the name (the temporary folder is shared by
// every user).
std::vector<std::filesystem::path> instance_lock_paths();

// True when this process now holds both locks, false when another copy holds
// either. A session lock file that cannot be made (a missing or read-only
// run-time folder) passes on to the next place; one that is there but cannot
// be opened (a link, another user's file) is an error, as is a lock file in
// `data_folder` that cannot be made. The error names each file and the
// system's reason. Lock files are made for the owner alone whatever the
// umask, never through a link, never a pipe or device (kind NotAFile). The
// data folder is made (owner-only) only once the session's lock is held, so
// a copy refused there leaves nothing behind; a folder that cannot be made is
// "data 폴더를 못 만듦: {reason}". Every error carries the kind of its reason.
// What is held stays held until release_single_instance or the end of the
// process and is never inherited by a program this process starts.
Result<bool> try_single_instance(const std::filesystem::path& data_folder);

// Gives up what try_single_instance holds: another copy may start from now on.
void release_single_instance();

// The ending mark: held by a copy from just before it starts the copy that
// replaces it until its process ends, so that the new copy can tell a copy
// that is still ending (and will let go of the locks) from one that runs on.
// A lock on the file kEndingLockName in the data folder, made like the lock
// files above and, like them, never inherited.
inline constexpr const char* kEndingLockName = "pomi-parking-ending.lock";
Status hold_ending_mark(const std::filesystem::path& data_folder);
// Gives the mark up again (the new copy did not start).
void drop_ending_mark();
// True while this process holds its ending mark.
bool ending_mark_held();
// True when another process holds the ending mark of `data_folder`.
bool another_copy_ending(const std::filesystem::path& data_folder);
// True when another process holds the lock of `data_folder` (a copy runs there).
// Neither check makes a lock file that is not there.
bool another_copy_running(const std::filesystem::path& data_folder);

}  // namespace pomi::platform
