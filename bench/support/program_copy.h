#pragma once
// The window benchmarks' programs started as the booth starts them: a copy of
// the executable in a private temporary folder (its data folder lies beside
// it), an environment without a test script and with that folder as the
// runtime folder, its error output thrown away unless asked for.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

struct ProgramCopy {
    std::filesystem::path folder;   // "<temp>/<name>-<pid>", made empty
    std::filesystem::path program;  // the copy inside it
};

// Links (or else copies) `executable` into a fresh folder as `as`.
ProgramCopy copy_program(const std::filesystem::path& executable, const std::string& name, const std::string& as);

// How a copy is started: by itself, or by `launcher` (scripts/wine-run, say)
// with the copy's path as its first argument; `env` adds "NAME=value" entries;
// its standard error goes to `errors` when given.
struct Launch {
    std::filesystem::path launcher;
    std::vector<std::string> env;
    std::filesystem::path errors;
};

// Starts the copy with `args` after its path; its process id, -1 when it did not start.
pid_t start_copy(const ProgramCopy& copy, const std::vector<std::string>& args, const Launch& launch = {});

}  // namespace bench
