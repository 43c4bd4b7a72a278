// The shell on a year's file (the busy-year database of store_reports):
// - App::create on an ordinary day: the lists, the clock check, the features'
//   start steps (the purge is left to the frames);
// - a year of records all past retention, purged in the slices the frames
//   run: the longest slice is the longest a frame or a save waits for it;
// - the 30-second refresh when nothing changed.
// Prints each figure beside its goal.
//
// Usage: bench_app_start [cache folder]
//   default: $POMI_BENCH_CACHE, else <temp>/pomi-bench-store-reports
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "admin/register_admin.h"
#include "app/app.h"
#include "core/src/clock.h"
#include "desk/register_desk.h"
#include "platform/threads.h"
#include "records/register_records.h"
#include "year_db.h"

namespace {

namespace fs = std::filesystem;
using namespace pomi;
using clk = std::chrono::steady_clock;

double ms_since(clk::time_point t0) { return std::chrono::duration<double, std::milli>(clk::now() - t0).count(); }

fs::path cache_folder(int argc, char** argv) {
    if (argc > 1) return argv[1];
    if (const char* env = std::getenv("POMI_BENCH_CACHE"); env && *env) return env;
    return fs::temp_directory_path() / "pomi-bench-store-reports";
}

void line(const char* what, double value, double goal) {
    std::printf("%-56s %9.2f ms  (goal < %.0f ms)%s\n", what, value, goal, value < goal ? "" : "  MISSED");
}

double at(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * values.size()))];
}

// A fresh copy of the year's file in `work`, opened.
std::optional<Store> fresh_store(const fs::path& year, const fs::path& work) {
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::create_directories(work / "data");
    fs::copy_file(year / kDatabaseFileName, work / "data" / kDatabaseFileName);
    Result<Store> store = Store::open(work / "data");
    if (!store) {
        std::fprintf(stderr, "%s\n", store.error().c_str());
        return std::nullopt;
    }
    return std::move(*store);
}

std::optional<App> make_app(Store store) {
    AppServices services;
    services.start_thread = platform::start_detached_thread;
    services.worker.backup_database = [](const fs::path&, const std::string&, bool) -> Result<std::string> {
        return std::string("copy");
    };
    Registry registry;
    register_desk(registry);
    register_records(registry);
    register_admin(registry);
    Result<App> made = App::create(std::move(store), services, std::move(registry));
    if (!made) {
        std::fprintf(stderr, "%s\n", made.error().c_str());
        return std::nullopt;
    }
    return std::move(*made);
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path cache = cache_folder(argc, argv);
    const fs::path year = cache / "year";
    const fs::path work = cache / "app-start-work";
    if (!fs::exists(year / kDatabaseFileName)) {
        std::printf("generating one busy year into %s ...\n", year.c_str());
        if (const std::string err = bench::generate_year_db(year); !err.empty()) {
            std::fprintf(stderr, "generation failed: %s\n", err.c_str());
            return 1;
        }
    }

    // ---- an ordinary day at the end of the year ----
    clock::set_fixed(*clock::wall_from_local("2025-12-31 18:00:00"));
    std::optional<Store> store = fresh_store(year, work);
    if (!store) return 1;
    std::optional<App> app;
    std::vector<double> creates;
    for (int run = 0; run < 15; ++run) {
        if (run > 0) {
            Result<Store> again = Store::open(work / "data");
            if (!again) return 1;
            store.emplace(std::move(*again));
        }
        const auto t0 = clk::now();
        app = make_app(std::move(*store));
        creates.push_back(ms_since(t0));
        if (!app) return 1;
        app.reset();
    }
    line("App::create with a year's file, median of 15", at(creates, 0.5), 30);
    line("App::create with a year's file, slowest of 15", at(creates, 1.0), 30);

    Result<Store> again = Store::open(work / "data");
    if (!again) return 1;
    app = make_app(std::move(*again));
    if (!app) return 1;
    while (app->purge_slice(std::chrono::milliseconds(40))) {
    }
    std::vector<double> refreshes;
    for (int run = 0; run < 25; ++run) {
        const auto t0 = clk::now();
        app->refresh_if_changed();
        refreshes.push_back(ms_since(t0));
    }
    line("30-second refresh with nothing changed, median of 25", at(refreshes, 0.5), 5);
    app.reset();

    // ---- a year of records all past retention (the file left unused for a year) ----
    clock::set_fixed(*clock::wall_from_local("2027-03-01 09:00:00"));
    store = fresh_store(year, work);
    if (!store) return 1;
    const auto t0 = clk::now();
    app = make_app(std::move(*store));
    if (!app) return 1;
    line("App::create with a year past retention", ms_since(t0), 30);
    std::vector<double> slices;
    const auto purge_start = clk::now();
    for (bool more = true; more;) {
        const auto s0 = clk::now();
        more = app->purge_slice(std::chrono::milliseconds(40));
        slices.push_back(ms_since(s0));
    }
    const double whole = ms_since(purge_start);
    std::printf("purge of the year in %zu slices, %.1f s in all\n", slices.size(), whole / 1000.0);
    line("  slice, median", at(slices, 0.5), 50);
    line("  slice, 99th percentile", at(slices, 0.99), 50);
    line("  slice, longest (a frame gap)", at(slices, 1.0), 100);
    std::error_code ec;
    app.reset();
    fs::remove_all(work, ec);
    return 0;
}
