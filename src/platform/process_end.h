#pragma once
// Ending the process without exit-time destructors.

namespace pomi::platform {

// Flushes standard output and error and ends the process at once with `status`.
// No static destructor or atexit handler runs, so background threads that are
// still running never see objects torn down under them.
[[noreturn]] void end_process(int status);

}  // namespace pomi::platform
