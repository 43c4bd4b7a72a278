// Memory: the resident size of the program at its first frame and after
// 2,000 frames, against a bare SDL + OpenGL window drawing an ImGui text, in
// the same run. Run with a DISPLAY (Xvfb). Goals: both at most 1.5 x the bare
// window.
//
// Without arguments this is the driver: it starts a copy of itself in a
// temporary folder (so the data folder lies there, a new database each time)
// as the program and as the bare window, in turns; each copy writes its
// resident sizes and ends.
//
// Usage: bench_window_memory [runs] [year | windows [folder]]
//   year: every start of the program opens a fresh copy of the benchmarks'
//   busy year ($POMI_BENCH_CACHE, generated once), on its last evening, and
//   visits every screen before the later size is taken: a month's search, the
//   closing screen's month view, the administration screen, then the home
//   screen again.
//   windows: the Windows program and the same bare window built for Windows
//   (pomi.exe and bench_bare_window.exe in `folder`, by default the
//   build/windows/memory-bench that `scripts/windows bench` fills), in turns
//   under Wine, measured from outside. The program's test script writes a
//   screenshot in frame 22, its earliest, and another in frame 2,000; the bare
//   window makes a file in the same frames; each file is the signal to read
//   the size, so the "first frame" figures there are those of frame 22.
#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "admin/register_admin.h"
#include "app/app.h"
#include "app/program.h"
#include "bare_window.h"
#include "desk/register_desk.h"
#include "goal_line.h"
#include "program_copy.h"
#include "core/src/clock.h"
#include "records/records_state.h"
#include "records/register_records.h"
#include "store/store.h"
#include "wine_memory.h"
#include "year_copy.h"

namespace {

namespace fs = std::filesystem;

using bench::kMemoryFrames;
using bench::resident_mib;
using Sizes = bench::ResidentSizes;

[[noreturn]] void write_sizes(const std::string& out, const Sizes& sizes) {
    std::ofstream(out) << sizes.first << " " << sizes.later << "\n";
    std::fflush(nullptr);
    _exit(0);
}

// The program's own start-up with its features; an event every 0.2 ms keeps
// its frames coming, and an update step counts them.
// The year's last evening, and a script through every screen with a month's data.
void visit_every_screen(pomi::Registry& registry) {
    pomi::clock::set_fixed(*pomi::clock::wall_from_local("2025-12-31 22:00:00"));
    registry.script_command("monthsearch", [](pomi::App& app, pomi::FrameContext&, std::string_view) {
        app.ui.screen = pomi::Screen::Search;
        app.actions.push_back(pomi::Action::Search{"2025-12-01", "2025-12-31"});
    });
    registry.script_command("monthclosing", [](pomi::App& app, pomi::FrameContext&, std::string_view) {
        pomi::records_state(app).closing_period = pomi::ClosingPeriod::Month;
        app.ui.screen = pomi::Screen::Closing;
    });
    setenv("POMI_SCRIPT", "monthsearch|wait:20|monthclosing|wait:40|tab:admin|wait:20|tab:home|wait:20", 1);
}

[[noreturn]] void program_child(const std::string& out, char** argv, bool with_year) {
    static Sizes sizes;
    static std::atomic<bool> first_shown{false};
    pomi::ProgramParts parts;
    pomi::register_desk(parts.registry);
    pomi::register_records(parts.registry);
    pomi::register_admin(parts.registry);
    parts.presented = [] {
        if (first_shown.exchange(true)) return;
        sizes.first = resident_mib();
        std::thread([] {
            for (;;) {
                SDL_Event wake{};
                wake.type = SDL_USEREVENT;
                SDL_PushEvent(&wake);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }).detach();
    };
    if (with_year) visit_every_screen(parts.registry);
    parts.registry.update_step([out](pomi::App&) {
        static int updates = 0;
        if (!first_shown.load() || ++updates < kMemoryFrames) return;
        sizes.later = resident_mib();
        write_sizes(out, sizes);
    });
    pomi::run_program(1, argv, parts);
}

// The bare window (bare_window.h), its sizes taken at its first frame and after 2,000.
[[noreturn]] void bare_child(const std::string& out) {
    Sizes sizes;
    const bool opened = bench::run_bare_window([&](int frame) {
        if (frame == 1) sizes.first = resident_mib();
        if (frame < kMemoryFrames) return true;
        sizes.later = resident_mib();
        return false;
    });
    if (!opened) _exit(1);
    write_sizes(out, sizes);
}

// One run of the copy as the program or as the bare window: its sizes, none
// when it failed. The data folder is new each time, with a copy of `database`
// when one is given.
std::optional<Sizes> one_run(const bench::ProgramCopy& copy, const char* mode, const fs::path& database = {}) {
    const fs::path out = copy.folder / "sizes.txt";
    fs::remove(out);
    fs::remove_all(copy.folder / "data");
    if (!database.empty()) {
        fs::create_directories(copy.folder / "data");
        fs::copy_file(database, copy.folder / "data" / pomi::kDatabaseFileName);
    }
    const pid_t pid = bench::start_copy(copy, {mode, out.string()});
    if (pid < 0) return std::nullopt;
    int status = 0;
    waitpid(pid, &status, 0);
    Sizes sizes;
    std::ifstream in(out);
    if (!(in >> sizes.first >> sizes.later)) return std::nullopt;
    return sizes;
}

// The sizes of every run and what they are against the bare window's.
struct Measured {
    std::vector<double> program_first, program_later, bare_first, bare_later, first_ratio, later_ratio;

    void add(const Sizes& bare, const Sizes& own) {
        bare_first.push_back(bare.first);
        bare_later.push_back(bare.later);
        program_first.push_back(own.first);
        program_later.push_back(own.later);
        first_ratio.push_back(own.first / bare.first);
        later_ratio.push_back(own.later / bare.later);
    }

    // The medians, each line's name prefixed with `where`.
    void report(const std::string& where, const std::string& later_goal) const {
        const auto name = [&](const std::string& what) { return where + what; };
        bench::goal_line(name("resident at the first frame, times the bare window, median").c_str(),
                         bench::percentile(first_ratio, 0.5), "x", 1.5, bench::Goal::AtMost);
        bench::note_line(name("program at its first frame").c_str(), bench::percentile(program_first, 0.5), "MiB");
        bench::note_line(name("bare window at its first frame").c_str(), bench::percentile(bare_first, 0.5), "MiB");
        bench::goal_line(name(later_goal).c_str(), bench::percentile(later_ratio, 0.5), "x", 1.5, bench::Goal::AtMost);
        bench::note_line(name("program after 2,000 frames").c_str(), bench::percentile(program_later, 0.5), "MiB");
        bench::note_line(name("bare window after 2,000 frames").c_str(), bench::percentile(bare_later, 0.5), "MiB");
    }
};

// pomi.exe and bench_bare_window.exe of `folder`, in turns under Wine.
int windows_runs(int runs, const fs::path& folder) {
    const fs::path program = folder / "pomi.exe";
    const fs::path bare = folder / "bench_bare_window.exe";
    if (!fs::exists(program) || !fs::exists(bare)) {
        std::fprintf(stderr,
                     "memory benchmark: %s lacks pomi.exe or bench_bare_window.exe (scripts/windows bench makes them)\n",
                     folder.c_str());
        return 2;
    }
    const bench::WineSession wine;
    const bench::WineProgram bare_window{bare, {}, "first-frame", "later-frame"};
    // Screenshots written in frames 22 and 2,000 (the first step runs at frame
    // 21, the next 6 frames after it, then 1,970 are waited), then frames
    // until it is ended.
    const bench::WineProgram pomi{program,
                                  {"POMI_SCRIPT=shot:first|wait:1970|shot:later|wait:100000"},
                                  fs::path("shots") / "first.bmp",
                                  fs::path("shots") / "later.bmp"};
    Measured measured;
    for (int run = 0; run < runs; ++run) {
        const std::optional<Sizes> bare_sizes = wine.measure(bare_window);
        const std::optional<Sizes> own = wine.measure(pomi);
        if (!bare_sizes || !own) {
            std::fprintf(stderr, "memory benchmark: a run under Wine did not finish\n");
            return 1;
        }
        measured.add(*bare_sizes, *own);
    }
    measured.report("under Wine, ", "resident after 2,000 frames, times the bare window, median");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--program") program_child(argv[2], argv, false);
    if (argc >= 3 && std::string(argv[1]) == "--program-year") program_child(argv[2], argv, true);
    if (argc >= 3 && std::string(argv[1]) == "--bare") bare_child(argv[2]);
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "memory benchmark: needs a DISPLAY (run it under xvfb-run)\n");
        return 2;
    }
    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 5;
    if (argc >= 3 && std::string(argv[2]) == "windows") {
        return windows_runs(runs, argc >= 4 ? argv[3] : POMI_WINDOWS_BUILD "/memory-bench");
    }
    const bool with_year = argc >= 3 && std::string(argv[2]) == "year";
    const bench::ProgramCopy copy = bench::copy_program("/proc/self/exe", "pomi-memory-bench", "pomi-memory");
    std::error_code ec;
    fs::path year;
    if (with_year) {
        // The cached year, opened once by the store beforehand (as bench_window_startup does).
        const fs::path prepared = copy.folder / "prepared" / "data";
        if (const std::string err = bench::copy_year(bench::cache_folder(1, argv), prepared); !err.empty()) {
            std::fprintf(stderr, "%s\n", err.c_str());
            return 1;
        }
        year = prepared / pomi::kDatabaseFileName;
    }

    Measured measured;
    for (int run = 0; run < runs; ++run) {
        const std::optional<Sizes> bare = one_run(copy, "--bare");
        const std::optional<Sizes> own =
            with_year ? one_run(copy, "--program-year", year) : one_run(copy, "--program");
        if (!bare || !own) {
            std::fprintf(stderr, "memory benchmark: a run did not finish\n");
            fs::remove_all(copy.folder, ec);
            return 1;
        }
        measured.add(*bare, *own);
    }
    fs::remove_all(copy.folder, ec);
    measured.report("", with_year ? "resident after every screen with a year's file and 2,000 frames, times the bare "
                                    "window, median"
                                  : "resident after 2,000 frames, times the bare window, median");
    return 0;
}
