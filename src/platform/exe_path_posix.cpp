/*
 * Finds the running program through the /proc/self/exe link, once per process.
 */
#include "platform/exe_path.h"

#include <system_error>

namespace pomi::platform {

const std::optional<std::filesystem::path>& executable_path() {
    // A function-local static is built once, and a failure is remembered as well, so later calls
    // never read the link again.
    static const std::optional<std::filesystem::path> path = []() -> std::optional<std::filesystem::path> {
        std::error_code ec;
        std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec || p.empty()) return std::nullopt;
        return p;
    }();
    return path;
}

}  // namespace pomi::platform
