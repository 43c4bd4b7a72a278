#include "platform/folder_changes.h"

namespace pomi::platform {

// Nothing is watched: a stat of a path takes microseconds here.
struct FolderChanges::Watch {};

FolderChanges::FolderChanges(const std::filesystem::path&) {}

FolderChanges::~FolderChanges() = default;

bool FolderChanges::may_have_changed() { return true; }

}  // namespace pomi::platform
