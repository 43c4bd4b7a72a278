#pragma once
// Files that hold the records: readable by the user who runs the program only.
#include <filesystem>
#include <string>
#include <system_error>

#include "core/src/result.h"

namespace pomi::platform {

// Creates `file` empty, readable and writable by its owner only, when nothing
// is at that path yet; an existing file is left as it is. A link at that path
// is an error: nothing is ever written through it. The error text names the
// system's reason.
Status create_owner_only_file(const std::filesystem::path& file);

// The same, but anything already at that path, a file or a link, is an error.
Status create_new_owner_only_file(const std::filesystem::path& file);

// The error of a link found where a file was to be made (LinkInTheWay).
Error link_refused_error(const std::filesystem::path& file);

// Whether a link (POSIX) or reparse point (Windows) is at `path` itself.
bool is_link(const std::filesystem::path& path);

// The system's error for a link in the way (ELOOP; Windows: the name that
// cannot be resolved), of the kind ErrorKind::LinkInTheWay.
std::error_code link_in_the_way_error();

// Whether only the file's owner may read or write it: no permission for the
// group or others (POSIX), or an access list that allows the owner alone
// (Windows). False when the file cannot be read.
bool is_owner_only(const std::filesystem::path& file);

}  // namespace pomi::platform
