// Start-up: from the start of the process to the first frame on screen, with
// the program's own start-up path (lock, store, fonts, window, App, first
// frame). Run with a DISPLAY (Xvfb). Goal: under 400 ms median.
//
// Without arguments this is the driver: it starts a copy of itself (in a
// temporary folder, so the data folder lies there) several times; each copy
// prints the monotonic time of its first presented frame and ends at once.
//
// Usage: bench_window_startup [runs] [year]
//   year: every start opens a fresh copy of the benchmarks' busy-year database
//   (from $POMI_BENCH_CACHE, else <temp>/pomi-bench-store-reports, made there
//   when missing), with most of its records past retention: the
//   first start of a day with a year's file. Goal: median under 500 ms.
#include "app/app.h"
#include "app/program.h"
#include "admin/register_admin.h"
#include "desk/register_desk.h"
#include "records/register_records.h"
#include "store/store.h"
#include "goal_line.h"
#include "program_copy.h"
#include "year_copy.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

long long monotonic_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// One start: the time from just before the process is created to its first frame, in ms.
double one_start(const bench::ProgramCopy& copy) {
    const fs::path out = copy.folder / "first-frame.txt";
    fs::remove(out);
    const long long started = monotonic_ns();
    const pid_t pid = bench::start_copy(copy, {"--child", out.string()});
    if (pid < 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(out);
    long long presented = 0;
    if (!(in >> presented)) return -1;
    return static_cast<double>(presented - started) / 1e6;
}

// Puts a fresh copy of `file` where the started copy opens its database.
void fresh_database(const fs::path& folder, const fs::path& file) {
    const fs::path data = folder / "data";
    fs::remove_all(data);
    fs::create_directories(data);
    fs::copy_file(file, data / pomi::kDatabaseFileName);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--child") {
        static std::string out = argv[2];
        pomi::ProgramParts parts;
        // The features, registered as the program registers them.
        pomi::register_desk(parts.registry);
        pomi::register_records(parts.registry);
        pomi::register_admin(parts.registry);
        parts.presented = [] {
            const long long now = monotonic_ns();
            std::ofstream(out) << now << "\n";
            std::fflush(nullptr);
            _exit(0);
        };
        pomi::run_program(1, argv, parts);
    }
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "start-up benchmark: needs a DISPLAY (run it under xvfb-run)\n");
        return 2;
    }
    const int runs = argc >= 2 ? std::max(3, std::atoi(argv[1])) : 15;
    const bool with_year = argc >= 3 && std::string(argv[2]) == "year";
    // The executable is read through its link: a copy under another name starts the same program.
    const bench::ProgramCopy copy = bench::copy_program("/proc/self/exe", "pomi-startup-bench", "pomi-start");
    const fs::path& folder = copy.folder;
    std::error_code ec;
    fs::path year;
    if (with_year) {
        // The cached year, opened once by the store beforehand: an index a newer
        // program adds is built at the first open of an older file only.
        const fs::path prepared = folder / "prepared" / "data";
        if (const std::string err = bench::copy_year(bench::cache_folder(1, argv), prepared); !err.empty()) {
            std::fprintf(stderr, "%s\n", err.c_str());
            return 1;
        }
        year = prepared / pomi::kDatabaseFileName;
    }

    if (with_year) fresh_database(folder, year);
    const double first = one_start(copy);  // creates the database
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (with_year) fresh_database(folder, year);
        const double ms = one_start(copy);
        if (ms >= 0) times.push_back(ms);
    }
    fs::remove_all(folder, ec);
    bench::runs_line(with_year ? "start with a year's file to its first presented frame, median"
                               : "start to its first presented frame, median",
                     times, static_cast<std::size_t>(runs), 0.5, "ms", with_year ? 500 : 400);
    if (!times.empty()) {
        bench::note_line("fastest start", bench::percentile(times, 0.0), "ms");
        bench::note_line("slowest start", bench::percentile(times, 1.0), "ms");
    }
    if (!with_year) bench::note_line("first start, with a new database", first, "ms");
    return bench::exit_status();
}
