#include "wine_memory.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "program_copy.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

// Wine's server for the prefix in WINEPREFIX, run with `args`.
void wine_server(const std::string& args) {
    const std::string command =
        "\"$(dirname \"$(command -v wine64 || echo /usr/lib/wine/wine64)\")/wineserver\" " + args + " >/dev/null 2>&1";
    (void)std::system(command.c_str());
}

// Whether `pid` runs the copy at `program`: Wine names the process after the
// Windows program's path.
bool runs(pid_t pid, const fs::path& program) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline");
    const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string name = program.string();
    return line.rfind(name, 0) == 0 && (line.size() == name.size() || line[name.size()] == '\0' ||
                                        line[name.size()] == ' ');
}

// The process that runs the copy: the one started, which scripts/wine-run
// and Wine's loader become; else one of its descendants found by its name.
pid_t program_process(pid_t started, const fs::path& program) {
    if (runs(started, program)) return started;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::atol(name.c_str()));
        if (runs(pid, program)) return pid;
    }
    return started;
}

// Waits until `file` exists; false when 300 s went by or the process ended
// first (`reaped` then tells so).
bool wait_for(const fs::path& file, pid_t pid, bool& reaped) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    while (!fs::exists(file)) {
        int status = 0;
        reaped = waitpid(pid, &status, WNOHANG) == pid;
        if (reaped || std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The size a signal marks: the smallest of the readings in the half second
// after it. pomi.exe's signal is a screenshot, which holds two copies of the
// window's pixels (6 MiB at 1280 × 720) until some 20 ms after its file
// appears; the bare window's signal holds nothing.
double settled_mib(pid_t pid) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    double smallest = resident_mib(pid);
    while (std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const double now = resident_mib(pid);
        if (now > 0.0) smallest = std::min(smallest, now);
    }
    return smallest;
}

}  // namespace

double resident_mib(pid_t pid) {
    std::ifstream in(pid == 0 ? std::string("/proc/self/statm") : "/proc/" + std::to_string(pid) + "/statm");
    long long pages = 0, resident = 0;
    in >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

WineSession::WineSession() {
    // Always its own prefix: the server is ended below, which would end the
    // programs of any other prefix's users (the tests') with it.
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    const fs::path root =
        cache != nullptr && *cache != '\0' ? fs::path(cache) : fs::path(home != nullptr ? home : "/tmp") / ".cache";
    const std::string prefix = (root / "pomi" / "wine-memory-bench").string();
    setenv("POMI_WINEPREFIX", prefix.c_str(), 1);
    setenv("WINEPREFIX", prefix.c_str(), 1);
    const std::string wine_run = std::string("\"") + POMI_WINE_RUN + "\"";
    (void)std::system(wine_run.c_str());  // makes the prefix on first use
    // A server of an earlier run may have another display's size.
    wine_server("-k");
    wine_server("-w");
    wine_server("-p");
    // Wine's own services start with the first program: before the first measured one.
    (void)std::system((wine_run + " wineboot </dev/null >/dev/null 2>&1").c_str());
}

WineSession::~WineSession() { wine_server("-k"); }

std::optional<ResidentSizes> WineSession::measure(const WineProgram& program) const {
    const ProgramCopy copy =
        copy_program(program.exe, "pomi-memory-wine", program.exe.filename().string());
    const pid_t started = start_copy(copy, {}, Launch{POMI_WINE_RUN, program.env});
    if (started < 0) return std::nullopt;
    std::optional<ResidentSizes> sizes;
    pid_t pid = started;
    bool reaped = false;
    if (wait_for(copy.folder / program.first_signal, started, reaped)) {
        pid = program_process(started, copy.program);
        ResidentSizes taken;
        taken.first = settled_mib(pid);
        if (wait_for(copy.folder / program.later_signal, started, reaped)) {
            taken.later = settled_mib(pid);
            sizes = taken;
        }
    }
    if (!reaped) {
        kill(pid, SIGKILL);
        if (pid != started) kill(started, SIGKILL);
        waitpid(started, nullptr, 0);
    }
    std::error_code ec;
    fs::remove_all(copy.folder, ec);
    return sizes;
}

}  // namespace bench
