// Idle: the program with nothing happening, measured over 30 s. Run with a
// DISPLAY (Xvfb, software rendering). Goal: under 3 % of one core.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "goal_line.h"
#include "program_copy.h"

namespace {

namespace fs = std::filesystem;

// User plus system CPU time of a process, in clock ticks.
long long cpu_ticks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name in /proc/<pid>/stat sits in parentheses and may itself hold spaces or ')',
    // so the last ')' is searched; skipping ") " leaves the text starting at field 3, the state.
    // An unreadable file gives an empty string and so -1.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string f;
    long long utime = 0, stime = 0;
    // Fields are counted from 3, so the 12th token read is field 14, utime, and the 13th is field
    // 15, stime, both in clock ticks.
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14) utime = std::atoll(f.c_str());
        if (i == 15) stime = std::atoll(f.c_str());
    }
    return utime + stime;
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "idle benchmark: needs a DISPLAY (run it under xvfb-run)\n");
        return 2;
    }
    // The measured span is at least 5 s: "2" gives 5 and a non-number gives 0 and so 5.
    const int seconds = argc >= 2 ? std::max(5, std::atoi(argv[1])) : 30;
    const bench::ProgramCopy copy = bench::copy_program(POMI_EXE, "pomi-idle-bench", "pomi");
    const fs::path& folder = copy.folder;
    std::error_code ec;
    const pid_t pid = bench::start_copy(copy, {});
    if (pid < 0) return 1;

    std::this_thread::sleep_for(std::chrono::seconds(5));  // start-up and the first backup settle
    const long long before = cpu_ticks(pid);
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const long long after = cpu_ticks(pid);
    // The elapsed wall time is measured rather than taken as `seconds`, since a sleep can run
    // longer.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    fs::remove_all(folder, ec);
    // Only after the copy is ended and its folder removed, so a failed reading leaves no process
    // or folder behind.
    if (before < 0 || after < 0) {
        std::fprintf(stderr, "idle benchmark: the program ended early\n");
        return 1;
    }
    // Ticks become seconds through _SC_CLK_TCK, then a share of the wall time: 90 ticks at 100 per
    // second over 30 s is 0.9 s / 30 s, 3 %.
    const double percent = 100.0 * static_cast<double>(after - before) / static_cast<double>(sysconf(_SC_CLK_TCK)) / wall;
    char name[64];
    std::snprintf(name, sizeof name, "idle, processor time over %.0f s, of one core", wall);
    bench::goal_line(name, percent, "%", 3);
    return 0;
}
