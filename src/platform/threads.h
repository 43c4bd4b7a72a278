#pragma once
// Threads of the program: started detached, never joined.
#include <functional>
#include <string>

#include "core/src/result.h"

namespace pomi::platform {

// Runs `body` and catches whatever it throws: an exception becomes the error
// text ("내부 오류: " and what it says), so a fault inside never ends the program.
Status run_guarded(const std::function<void()>& body);

// Starts `body` on a new detached thread named `name` (empty: unnamed; the
// system keeps at most 15 bytes of it). The error text comes from the system.
// A body that throws ends its thread only: the thread writes the error to
// standard error and lets go of everything the body holds (its answer channels
// among them), so whoever waits for an answer learns that none will come.
Status start_detached_thread(const std::string& name, std::function<void()> body);

// Flushes the standard streams and ends the process with `code` at once,
// without running exit-time destructors: detached threads may still be busy.
[[noreturn]] void finish_process(int code);

}  // namespace pomi::platform
