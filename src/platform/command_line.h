#pragma once
// What the program is started with: its arguments and environment as UTF-8,
// and the one text that carries arguments to a program started on Windows.
#include <optional>
#include <string>
#include <vector>

namespace pomi::platform {

// The arguments this process was started with, its own path first, as UTF-8.
// POSIX: `argv` as it is. Windows: `argv` (in the ANSI code page) is not used;
// the arguments are read again from the UTF-16 command line.
std::vector<std::string> program_arguments(int argc, const char* const* argv);

// The value of the environment variable `name` as UTF-8 (Windows: read from the
// UTF-16 environment); nothing when it is not set.
std::optional<std::string> environment_text(const char* name);

// The command line that gives a Windows program exactly `args` (the first one
// its path) when its C run-time splits it: the program's path in plain quotes;
// every other argument as it is when it holds no blank, tab, line break or
// quote and is not empty, else quoted, with each quote and each run of
// backslashes before a quote or the closing quote escaped by backslashes.
std::string quote_command_line(const std::vector<std::string>& args);

}  // namespace pomi::platform
