/*
 * On POSIX, arguments and environment values are taken as the system gives them, with no
 * conversion.
 */
#include "platform/command_line.h"

#include <cstdlib>

namespace pomi::platform {

std::vector<std::string> program_arguments(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // A null entry becomes an empty argument, so the list keeps all argc entries.
    for (int i = 0; i < argc; ++i) args.emplace_back(argv[i] != nullptr ? argv[i] : "");
    return args;
}

std::optional<std::string> environment_text(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace pomi::platform
