// The closing screen on a database of one busy year (365 × 1,000 cars): the
// wall time of the first frame of the month view, which reads the month's
// report; the processor time of the frames after it, which reuse it; and the
// day closing that hands 100 parked cars to the security office, up to the
// moment its backup is queued. Each figure is printed beside its goal.
//
// Usage: bench_closing [cache folder]
//   default: $POMI_BENCH_CACHE, else <temp>/pomi-bench-store-reports (shared
//   with bench_store_reports: the year is generated once)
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
    if (const char* env = std::getenv("POMI_BENCH_CACHE")) return env;
    return fs::temp_directory_path() / "pomi-bench-store-reports";
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path cache = cache_folder(argc, argv);
    const fs::path year = cache / "year";
    const fs::path work = cache / "closing-work";
    if (!fs::exists(year / kDatabaseFileName)) {
        std::printf("generating the year in %s ...\n", year.c_str());
        if (const std::string err = bench::generate_year_db(year); !err.empty()) {
            std::fprintf(stderr, "%s\n", err.c_str());
            return 1;
        }
    }
    fs::remove_all(work);
    fs::create_directories(work / "data");
    fs::copy_file(year / kDatabaseFileName, work / "data" / kDatabaseFileName);

    // The evening of the last day, with 100 cars of that day still parked.
    clock::set_fixed(*clock::wall_from_local("2025-12-31 22:00:00"));
    Result<Store> store = Store::open(work / "data");
    if (!store) {
        std::fprintf(stderr, "%s\n", store.error().c_str());
        return 1;
    }
    const std::vector<StoreRow> stores = store->stores(false);
    for (int i = 0; i < 100; ++i) {
        char in_at[24];
        std::snprintf(in_at, sizeof in_at, "2025-12-31 %02d:%02d:00", 8 + i / 10, i % 60);
        store->insert_entry(std::to_string(9000 + i), "", stores[static_cast<std::size_t>(i) % stores.size()], "", in_at);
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
    static FontSet* fonts = new FontSet();
    {
        HeadlessWindow window(*fonts, app->input, [&](FrameContext& frame) { app->update(frame); });
        window.frames(5);

        // The month view's first frame reads the month.
        records_state(*app).closing_period = ClosingPeriod::Month;
        app->ui.screen = Screen::Closing;
        const clk::time_point first = clk::now();
        window.frame();
        std::printf("month view, first frame with its report: %.1f ms (goal: under 100 ms)\n", ms_since(first));

        std::vector<double> times;
        for (int i = 0; i < 500; ++i) {
            const double start = thread_cpu_us();
            window.frame();
            times.push_back(thread_cpu_us() - start);
        }
        std::sort(times.begin(), times.end());
        std::printf("month view, later frames: median %.0f us, 90th percentile %.0f us of CPU (goal: under 1000 us)\n",
                    times[times.size() / 2], times[times.size() * 9 / 10]);
    }

    // The closing itself, up to its queued backup (the store's transaction).
    const clk::time_point closing = clk::now();
    const Result<DayClosed> closed = app->store.close_day("2025-12-31", true);
    std::printf("day closing handing over %lld cars, before its backup: %.1f ms (goal: under 50 ms)\n",
                closed ? static_cast<long long>(closed->handed) : -1LL, ms_since(closing));

    app.reset();
    clock::use_system();
    std::error_code ignored;
    fs::remove_all(work, ignored);
    return 0;
}
