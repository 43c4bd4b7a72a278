/*
 * Flushes every C stream, then ends through _exit, skipping atexit handlers.
 */
#include "platform/process_end.h"

#include <unistd.h>

#include <cstdio>

namespace pomi::platform {

void end_process(int status) {
    std::fflush(nullptr);
    ::_exit(status);
}

}  // namespace pomi::platform
