// The shell on a year's file (the busy-year database of store_reports):
// - App::create on an ordinary day: the lists, the clock check, the features'
//   start steps (the purge is left to the frames);
// - a year of records all past retention, purged on the purge's own thread
//   and connection: how long a save of the desk waits meanwhile;
// - the 30-second refresh when nothing changed;
// - a start after a crash, the file read with the -wal left beside it in
//   full (on copies of both) before anything is written.
// Prints each figure beside its goal.
//
// Usage: bench_app_start [cache folder]
//   default: $POMI_BENCH_CACHE, else <temp>/pomi-bench-store-reports
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "admin/register_admin.h"
#include "app/app.h"
#include "core/src/clock.h"
#include "desk/register_desk.h"
#include "platform/threads.h"
#include "records/register_records.h"
#include "goal_line.h"
#include "year_copy.h"
#include "year_db.h"

namespace {

namespace fs = std::filesystem;
using namespace pomi;
using bench::Clock;
using bench::goal_line;
using bench::ms_since;
using bench::note_line;
using bench::percentile;

std::optional<App> make_app(Store store) {
    AppServices services;
    services.start_thread = platform::start_detached_thread;
    services.worker.backup_database = [](const fs::path&, std::string_view, bool) -> Result<BackupReport> {
        return BackupReport{{"copy"}, {}};
    };
    Registry registry;
    register_desk(registry);
    register_records(registry);
    register_admin(registry);
    Result<App> made = App::create(std::move(store), services, std::move(registry));
    if (!made) {
        std::fprintf(stderr, "%s\n", made.error().text().c_str());
        return std::nullopt;
    }
    return std::move(*made);
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path cache = bench::cache_folder(argc, argv);
    const fs::path work = cache / "app-start-work";

    // ---- an ordinary day at the end of the year ----
    clock::set_fixed(*clock::wall_from_local("2025-12-31 18:00:00"));
    std::optional<Store> store = bench::open_year_copy(cache, work / "data");
    if (!store) return 1;
    std::optional<App> app;
    std::vector<double> creates;
    for (int run = 0; run < 15; ++run) {
        if (run > 0) {
            Result<Store> again = Store::open(work / "data");
            if (!again) return 1;
            store.emplace(std::move(*again));
        }
        const auto t0 = Clock::now();
        app = make_app(std::move(*store));
        creates.push_back(ms_since(t0));
        if (!app) return 1;
        app.reset();
    }
    goal_line("App::create with a year's file, median of 15", percentile(creates, 0.5), "ms", 30);
    goal_line("App::create with a year's file, slowest of 15", percentile(creates, 1.0), "ms", 30);
    {
        // What the start reads, each on its own (on a connection that has read it before).
        Result<Store> again = Store::open(work / "data");
        if (!again) return 1;
        Store& s = *again;
        std::size_t sink = 0;
        const std::pair<const char*, std::function<void()>> parts[] = {
            {"  of which handover_cars", [&] { sink += s.handover_cars().size(); }},
            {"  of which parked_cars", [&] { sink += s.parked_cars().size(); }},
            {"  of which store_summary of the day",
             [&] { sink += s.store_summary(bench::kLastDay, bench::kLastDay).size(); }},
            {"  of which stores, locations, reasons, last audit row",
             [&] {
                 sink += s.stores(false).size() + s.stores(true).size() + s.locations(false).size() +
                         s.full_reasons().size() + s.last_audit_at().has_value();
             }},
        };
        for (const auto& [name, fn] : parts) {
            std::vector<double> times;
            for (int run = 0; run < 15; ++run) {
                const auto t0 = Clock::now();
                fn();
                times.push_back(ms_since(t0));
            }
            note_line(name, percentile(times, 0.5), "ms");
        }
        std::printf("  (%zu cars waiting for the security office)\n", s.handover_cars().size());
        if (sink == 0) std::printf("(nothing read)\n");
    }

    Result<Store> again = Store::open(work / "data");
    if (!again) return 1;
    app = make_app(std::move(*again));
    if (!app) return 1;
    while (app->purge_step()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::vector<double> refreshes;
    for (int run = 0; run < 25; ++run) {
        const auto t0 = Clock::now();
        app->refresh_if_changed();
        refreshes.push_back(ms_since(t0));
    }
    goal_line("30-second refresh with nothing changed, median of 25", percentile(refreshes, 0.5), "ms", 5);
    app.reset();

    // ---- a start after a crash: the year's file with a -wal left beside it ----
    {
        // The file and its -wal as a kill leaves them: copied while the store
        // that wrote the -wal is open, between two commits.
        const fs::path crashed = work / "crashed";
        const auto leave_a_crash = [&]() -> bool {
            std::error_code ec;
            fs::remove_all(crashed, ec);
            fs::create_directories(crashed, ec);
            Result<Store> writer = Store::open(work / "data");
            if (!writer) return false;
            for (int n = 0; n < 20; ++n) (void)writer->set_setting("bench_probe", std::to_string(n));
            for (const char* suffix : {"", "-wal"}) {
                const std::string name = std::string(kDatabaseFileName) + suffix;
                if (!fs::copy_file(work / "data" / name, crashed / name, ec) || ec) return false;
            }
            return true;
        };
        std::vector<double> starts;
        for (int run = 0; run < 3; ++run) {
            if (!leave_a_crash()) return 1;
            const auto t0 = Clock::now();
            Result<Store> opened = Store::open(crashed);
            starts.push_back(ms_since(t0));
            if (!opened) {
                std::fprintf(stderr, "%s\n", opened.error().text().c_str());
                return 1;
            }
        }
        std::error_code ec;
        const double megabytes = static_cast<double>(fs::file_size(crashed / kDatabaseFileName, ec)) / 1e6;
        goal_line("Store::open of the year's file beside a -wal (checked in full on copies), median of 3",
                  percentile(starts, 0.5), "ms", 10000);
        note_line("  the file's size", megabytes, "MB");
        std::vector<double> plain;
        for (int run = 0; run < 3; ++run) {
            const auto t0 = Clock::now();
            Result<Store> opened = Store::open(crashed);
            plain.push_back(ms_since(t0));
            if (!opened) return 1;
        }
        note_line("  the same file without a -wal, median of 3", percentile(plain, 0.5), "ms");
        fs::remove_all(crashed, ec);
    }

    // ---- a year of records all past retention (the file left unused for a year) ----
    clock::set_fixed(*clock::wall_from_local("2027-03-01 09:00:00"));
    store = bench::open_year_copy(cache, work / "data");
    if (!store) return 1;
    const auto t0 = Clock::now();
    app = make_app(std::move(*store));
    if (!app) return 1;
    goal_line("App::create with a year past retention", ms_since(t0), "ms", 30);
    // A save every 50 ms while the purge runs on its own thread: how long the
    // desk waits for the file. The same saves with no purge, for comparison.
    const auto saves = [&](const std::function<bool()>& go_on) {
        std::vector<double> times;
        for (int n = 0; go_on(); ++n) {
            const auto s0 = Clock::now();
            (void)app->store.set_setting("bench_probe", std::to_string(n));
            times.push_back(ms_since(s0));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return times;
    };
    const auto purge_start = Clock::now();
    const std::vector<double> during = saves([&] { return app->purge_step(); });
    std::printf("purge of the year on its own thread: %.1f s\n", ms_since(purge_start) / 1000.0);
    if (during.empty()) {
        bench::failed_line("a save during the purge", "the purge ended before a save");
    } else {
        goal_line("a save during the purge, median", percentile(during, 0.5), "ms", 50);
        goal_line("a save during the purge, 99th percentile", percentile(during, 0.99), "ms", 50);
    }
    note_line("a save during the purge, longest", percentile(during, 1.0), "ms");
    int quiet_saves = 0;
    const std::vector<double> quiet = saves([&] { return ++quiet_saves <= 100; });
    note_line("a save with no purge, median", percentile(quiet, 0.5), "ms");
    note_line("a save with no purge, 99th percentile", percentile(quiet, 0.99), "ms");
    std::error_code ec;
    app.reset();
    fs::remove_all(work, ec);
    return bench::exit_status();
}
