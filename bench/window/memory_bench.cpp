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
// Usage: bench_window_memory [runs] [year]
//   year: every start of the program opens a fresh copy of the benchmarks'
//   busy year ($POMI_BENCH_CACHE, generated once), on its last evening, and
//   visits every screen before the later size is taken: a month's search, the
//   closing screen's month view, the administration screen, then the home
//   screen again.
#include <SDL.h>
#include <SDL_opengl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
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
#include "desk/register_desk.h"
#include "goal_line.h"
#include "program_copy.h"
#include "core/src/clock.h"
#include "records/records_state.h"
#include "records/register_records.h"
#include "store/store.h"
#include "year_copy.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 2000;

// The resident size of this process, in MiB.
double resident_mib() {
    std::ifstream in("/proc/self/statm");
    long long pages = 0, resident = 0;
    in >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Sizes {
    double first = 0.0;
    double later = 0.0;
};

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
        if (!first_shown.load() || ++updates < kFrames) return;
        sizes.later = resident_mib();
        write_sizes(out, sizes);
    });
    pomi::run_program(1, argv, parts);
}

// SDL, an OpenGL 3.3 window as large as the program's (the display's usable
// bounds) and ImGui with its own font, drawing one line of text each frame.
[[noreturn]] void bare_child(const std::string& out) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) _exit(1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_MAXIMIZED);
    if (window == nullptr) _exit(1);
    // Without a window manager (Xvfb) nothing maximises it: it takes the
    // display's usable bounds itself, as the program's window does.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &usable) == 0) {
        SDL_SetWindowPosition(window, usable.x, usable.y);
        SDL_SetWindowSize(window, usable.w, usable.h);
    }
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (gl == nullptr) _exit(1);
    SDL_GL_MakeCurrent(window, gl);
    SDL_GL_SetSwapInterval(1);
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(window, gl);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    Sizes sizes;
    for (int frame = 1; frame <= kFrames; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) ImGui_ImplSDL2_ProcessEvent(&event);
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        ImGui::Begin("bare");
        ImGui::Text("frame %d", frame);
        ImGui::End();
        ImGui::Render();
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(window, &width, &height);
        glViewport(0, 0, width, height);
        glClearColor(0.9f, 0.9f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        SDL_GL_SwapWindow(window);
        if (frame == 1) sizes.first = resident_mib();
    }
    sizes.later = resident_mib();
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

    std::vector<double> program_first, program_later, bare_first, bare_later, first_ratio, later_ratio;
    for (int run = 0; run < runs; ++run) {
        const std::optional<Sizes> bare = one_run(copy, "--bare");
        const std::optional<Sizes> own =
            with_year ? one_run(copy, "--program-year", year) : one_run(copy, "--program");
        if (!bare || !own) {
            std::fprintf(stderr, "memory benchmark: a run did not finish\n");
            fs::remove_all(copy.folder, ec);
            return 1;
        }
        bare_first.push_back(bare->first);
        bare_later.push_back(bare->later);
        program_first.push_back(own->first);
        program_later.push_back(own->later);
        first_ratio.push_back(own->first / bare->first);
        later_ratio.push_back(own->later / bare->later);
    }
    fs::remove_all(copy.folder, ec);
    bench::goal_line("resident at the first frame, times the bare window, median", bench::percentile(first_ratio, 0.5),
                     "x", 1.5);
    bench::note_line("program at its first frame", bench::percentile(program_first, 0.5), "MiB");
    bench::note_line("bare window at its first frame", bench::percentile(bare_first, 0.5), "MiB");
    bench::goal_line(with_year ? "resident after every screen with a year's file and 2,000 frames, times the bare "
                                 "window, median"
                               : "resident after 2,000 frames, times the bare window, median",
                     bench::percentile(later_ratio, 0.5), "x", 1.5);
    bench::note_line("program after 2,000 frames", bench::percentile(program_later, 0.5), "MiB");
    bench::note_line("bare window after 2,000 frames", bench::percentile(bare_later, 0.5), "MiB");
    return 0;
}
