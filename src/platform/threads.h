#pragma once
// Threads of the program: started detached, never joined.
#include <functional>
#include <string>

#include "core/src/result.h"

namespace pomi::platform {

// Starts `body` on a new detached thread named `name` (empty: unnamed; the
// system keeps at most 15 bytes of it). The error text comes from the system.
Status start_detached_thread(const std::string& name, std::function<void()> body);

// Flushes the standard streams and ends the process with `code` at once,
// without running exit-time destructors: detached threads may still be busy.
[[noreturn]] void finish_process(int code);

}  // namespace pomi::platform
