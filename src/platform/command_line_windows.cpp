/*
 * Reads arguments and environment values from the UTF-16 forms Windows keeps, and converts each
 * one to UTF-8.
 */
#include "platform/command_line.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdlib>

#include "platform/wide_text.h"

namespace pomi::platform {

std::vector<std::string> program_arguments(int, const char* const*) {
    std::vector<std::string> args;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // If the command line cannot be split, the list is empty and holds not even the program's
    // path.
    if (wide == nullptr) return args;
    for (int i = 0; i < count; ++i) args.push_back(utf8_of_wide(wide[i]));
    // The array is freed only after every string has been copied out of it.
    LocalFree(wide);
    return args;
}

std::optional<std::string> environment_text(const char* name) {
    const wchar_t* value = _wgetenv(wide_text(name).c_str());
    if (value == nullptr) return std::nullopt;
    return utf8_of_wide(value);
}

}  // namespace pomi::platform
