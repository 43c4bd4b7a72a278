#pragma once
// Clearing what an earlier self-update left behind.
#include <filesystem>

namespace pomi {

// Called at every start, after the record store has opened and before the
// window opens. Every failure is ignored and nothing is shown.
void cleanup_after_update(const std::filesystem::path& data_dir);

}  // namespace pomi
