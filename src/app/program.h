#pragma once
// The whole program from start-up to the end of the process: one copy per
// session, the data folder beside the executable, the record store, the
// window until it closes. `main` registers the features.
#include <functional>

#include "app/registry.h"
#include "online/online_config.h"

namespace pomi {

struct ProgramParts {
    // What the features registered; the App is built with it.
    Registry registry;
    // Called after each frame is presented (start-up measurements); none normally.
    std::function<void()> presented;
    // Where the master login and the update check go and what they trust.
    OnlineConfig online;
};

// Runs the program and ends the process (status 0, also after a warning box;
// 1 when the worker thread cannot start).
[[noreturn]] void run_program(int argc, const char* const* argv, const ProgramParts& parts);

}  // namespace pomi
