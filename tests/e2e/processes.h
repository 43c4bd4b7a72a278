#pragma once
// Processes of the machine as /proc lists them: for programs a test did not
// start itself (the one a self-update starts).
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_text.h"

namespace pomi::e2e {

// The arguments of a running process, NUL-separated in /proc.
inline std::vector<std::string> arguments_of(const std::filesystem::path& proc) {
    std::vector<std::string> args;
    std::istringstream in(testing::read_file(proc / "cmdline"));
    for (std::string arg; std::getline(in, arg, '\0');) args.push_back(arg);
    return args;
}

struct Found {
    pid_t pid = -1;
    std::vector<std::string> args;
};

// A running process other than `except` whose arguments `matches` accepts.
template <class Matches>
std::optional<Found> find_process(const Matches& matches, pid_t except = -1) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(name));
        if (pid == except) continue;
        std::vector<std::string> args = arguments_of(entry.path());
        if (!args.empty() && matches(args)) return Found{pid, std::move(args)};
    }
    return std::nullopt;
}

// Running, and not a zombie (whose arguments are empty).
inline bool alive(pid_t pid) {
    return ::kill(pid, 0) == 0 && !testing::read_file("/proc/" + std::to_string(pid) + "/cmdline").empty();
}

// Waits at most `limit` for the process to end; kills it after that. True
// when it ended by itself.
inline bool ends_within(pid_t pid, std::chrono::milliseconds limit) {
    for (auto end = std::chrono::steady_clock::now() + limit; alive(pid) && std::chrono::steady_clock::now() < end;)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!alive(pid)) return true;
    ::kill(pid, SIGKILL);
    return false;
}

}  // namespace pomi::e2e
