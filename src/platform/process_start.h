#pragma once
// Starting another program, and the identity of this process.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/src/result.h"

namespace pomi::platform {

// Starts `program` with `args` after its own path as a new process and does not
// wait for it. It inherits the environment, the working folder and the three
// standard streams; every other descriptor of this process is closed in it, and
// it starts with no signal blocked. Fails with the system's error text, also
// when the file cannot be executed (the text of platform/error_text.h).
Status start_process(const std::filesystem::path& program, const std::vector<std::string>& args);

// The id of the running process.
std::uint64_t current_process_id();

}  // namespace pomi::platform
