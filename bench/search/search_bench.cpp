// The search screen on one busy year (the database of bench/store_reports,
// made once and cached): a month's search from the request to the end of the
// first frame that shows it, the CPU time of a frame of the 2,000-row table in
// the headless harness (1600 x 900, pointer over the table), and the export of
// the 2,000 records to a CSV file. Prints each figure beside its goal.
//
// Usage: bench_search [cache folder]
//   default: $POMI_BENCH_CACHE, else <temp>/pomi-bench-store-reports
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "core/src/clock.h"
#include "platform/threads.h"
#include "records/csv_exports.h"
#include "records/records_state.h"
#include "records/register_records.h"
#include "ui/fonts.h"
#include "ui/headless_window.h"
#include "year_db.h"

namespace {

namespace fs = std::filesystem;
using namespace pomi;
using clk = std::chrono::steady_clock;

double ms_since(clk::time_point t0) { return std::chrono::duration<double, std::milli>(clk::now() - t0).count(); }

double thread_cpu_us() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

fs::path cache_folder(int argc, char** argv) {
    if (argc > 1) return argv[1];
    if (const char* env = std::getenv("POMI_BENCH_CACHE"); env && *env) return env;
    return fs::temp_directory_path() / "pomi-bench-store-reports";
}

void line(const char* what, double value, const char* unit, double goal) {
    std::printf("%-52s %9.2f %s  (goal < %.0f %s)%s\n", what, value, unit, goal, unit, value < goal ? "" : "  MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path cache = cache_folder(argc, argv);
    const fs::path year = cache / "year";
    const fs::path work = cache / "search-work";
    if (!fs::exists(year / kDatabaseFileName)) {
        std::printf("generating one busy year into %s ...\n", year.c_str());
        if (const std::string err = bench::generate_year_db(year); !err.empty()) {
            std::fprintf(stderr, "generation failed: %s\n", err.c_str());
            return 1;
        }
    }
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::create_directories(work / "data");
    fs::copy_file(year / kDatabaseFileName, work / "data" / kDatabaseFileName);
    clock::set_fixed(*clock::wall_from_local("2025-12-31 18:00:00"));

    Result<Store> store = Store::open(work / "data");
    if (!store) {
        std::fprintf(stderr, "%s\n", store.error().c_str());
        return 1;
    }
    AppServices services;
    services.start_thread = platform::start_detached_thread;
    services.worker.backup_database = [](const fs::path&, const std::string&, bool) -> Result<std::string> {
        return std::string("copy");
    };
    Registry registry;
    register_records(registry);
    Result<App> made = App::create(std::move(*store), services, std::move(registry));
    if (!made) {
        std::fprintf(stderr, "%s\n", made.error().c_str());
        return 1;
    }
    auto app = std::make_unique<App>(std::move(*made));
    app->ui.screen = Screen::Search;
    SearchState& search = records_state(*app).search;

    static FontSet* fonts = new FontSet();
    {
        HeadlessWindow window(*fonts, app->input, [&](FrameContext& frame) { app->update(frame); });
        window.mouse_to(ImVec2(600, 500));  // over the table once it is there: one row hovered
        window.frames(20);                  // glyphs and layouts settle

        // A month's search, as "찾기" asks for it, to the end of the frame that shows it.
        std::vector<double> first_frames;
        for (int run = 0; run < 5; ++run) {
            search.form.typed_from = "2025-06-01";
            search.form.typed_to = "2025-06-30";
            search.search_requested = true;
            const auto t0 = clk::now();
            window.frame();
            first_frames.push_back(ms_since(t0));
            window.frames(5);
        }
        std::sort(first_frames.begin(), first_frames.end());
        std::printf("a month: %zu records shown%s\n", search.found.parks.size(),
                    search.found.cut ? " (list cut at the limit)" : "");
        line("month search to its first frame, median of 5", first_frames[2], "ms", 100);
        std::vector<double> store_only;
        for (int run = 0; run < 5; ++run) {
            const auto t0 = clk::now();
            (void)app->store.search(search.filter);
            store_only.push_back(ms_since(t0));
        }
        std::sort(store_only.begin(), store_only.end());
        std::printf("%-52s %9.2f ms\n", "  of which Store::search, median of 5", store_only[2]);

        // Frames of the 2,000-row table.
        std::vector<double> cpu;
        for (int i = 0; i < 1000; ++i) {
            const double t0 = thread_cpu_us();
            window.frame();
            cpu.push_back(thread_cpu_us() - t0);
        }
        std::sort(cpu.begin(), cpu.end());
        line("frame of the 2,000-row table, CPU median", cpu[cpu.size() / 2] / 1000.0, "ms", 1);
        line("frame of the 2,000-row table, CPU 90th percentile", cpu[cpu.size() * 9 / 10] / 1000.0, "ms", 1);

        // The CSV of the 2,000 records, text and file.
        std::vector<double> csv;
        for (int run = 0; run < 5; ++run) {
            const auto t0 = clk::now();
            const Result<fs::path> written = export_search_csv(work / "장표", search.found, clock::wall_seconds());
            csv.push_back(ms_since(t0));
            if (!written) {
                std::fprintf(stderr, "%s\n", written.error().c_str());
                return 1;
            }
        }
        std::sort(csv.begin(), csv.end());
        line("CSV of 2,000 records written, median of 5", csv[2], "ms", 100);
    }

    app.reset();
    fs::remove_all(work, ec);
    return 0;
}
