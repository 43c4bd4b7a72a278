// Report, search, list refresh, closing, backup and purge times (whole and
// in slices between frames) on a database of one busy year (365 × 1,000
// cars, about 1,000,000 audit rows), each printed beside its goal. The year is generated once into a cache folder and copied for
// every run, so the destructive steps (closing, purge) start from the same file.
//
// Usage: bench_store_reports [cache folder]
//   default: $POMI_BENCH_CACHE, else <temp>/pomi-bench-store-reports
//   $POMI_BENCH_SQL: SQL run on the store's connection before measuring (to try a pragma)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/src/clock.h"
#include "goal_line.h"
#include "store/backup.h"
#include "store/store.h"
#include "tests/support/store_access.h"
#include "year_copy.h"
#include "year_db.h"

namespace {

namespace fs = std::filesystem;
using clk = std::chrono::steady_clock;

// The purge thread's slice (PurgePace in src/app/purge_thread.h).
constexpr std::chrono::milliseconds kPurgeSlice{10};

using bench::ms_since;

// Wall time of the median and worst round, and the processor time of the
// median round: on a busy shared machine the wall time also counts the
// waits for a processor, which the booth PC does not have. `rounds` is how
// many of the `asked` bodies did their work.
struct Figures {
    double median = 0;
    double worst = 0;
    double cpu = 0;
    double best = 0;
    std::size_t rounds = 0;
    std::size_t asked = 0;
};

double cpu_ms() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// `body` says whether its round did its work; a round that failed is not counted.
Figures measure(int rounds, const std::function<bool(int)>& body, const std::function<void(int)>& between = {}) {
    std::vector<double> times, cpu;
    for (int i = 0; i < rounds; ++i) {
        if (between) between(i);
        const double c0 = cpu_ms();
        const auto t0 = clk::now();
        const bool done = body(i);
        const double ms = ms_since(t0);
        if (!done) continue;
        times.push_back(ms);
        cpu.push_back(cpu_ms() - c0);
    }
    const std::size_t asked = static_cast<std::size_t>(rounds);
    if (times.empty()) return {.asked = asked};
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    return {times[times.size() / 2], times.back(), cpu[cpu.size() / 2], times.front(), times.size(), asked};
}

// The figures of a step, judged by their median against `goal_ms` when it has one.
void line(const char* what, Figures f, std::optional<double> goal_ms, const char* note = "") {
    if (f.rounds < f.asked || f.rounds == 0) {
        char why[64];
        std::snprintf(why, sizeof why, "%zu of %zu runs measured", f.rounds, f.asked);
        bench::failed_line(what, why);
        return;
    }
    std::printf("%-44s median %7.2f ms (cpu %7.2f)  best %7.2f  worst %7.2f", what, f.median, f.cpu, f.best, f.worst);
    if (goal_ms) std::printf("   goal: < %g ms   %s\n", *goal_ms, bench::verdict(f.median, *goal_ms));
    else std::printf("   %s\n", note);
}

std::int64_t file_bytes(const fs::path& p) {
    std::error_code ec;
    const auto n = fs::file_size(p, ec);
    return ec ? 0 : static_cast<std::int64_t>(n);
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path cache = bench::cache_folder(argc, argv);
    const fs::path work = cache / "work";
    std::error_code ec;
    fs::remove_all(work, ec);
    if (const std::string err = bench::copy_year(cache, work); !err.empty()) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    // The work copy is the file as a booth has it: the year is made through the
    // store, and copy_year opened the copy once with this version's schema. Its
    // tables and indexes are checked against a new file the store makes, so no
    // figure below comes from a file missing one of them.
    if (const std::string missing = bench::schema_difference(cache / "fresh", work); !missing.empty()) {
        std::fprintf(stderr, "the work copy is not as the program makes it: %s\n", missing.c_str());
        return 1;
    }

    auto t_open = clk::now();
    auto opened = pomi::Store::open(work);
    if (!opened) {
        std::fprintf(stderr, "%s\n", opened.error().text().c_str());
        return 1;
    }
    const double open_ms = ms_since(t_open);
    pomi::Store& store = *opened;
    if (const char* extra = std::getenv("POMI_BENCH_SQL")) (void)pomi::test::store_db(store).exec(extra);
    const pomi::DbStats stats = store.stats();
    std::printf("database: %lld parks, %lld audit rows, %.1f MB, every table and index of a new file; "
                "open %.0f ms\n\n",
                static_cast<long long>(stats.parks), static_cast<long long>(stats.audit_rows),
                static_cast<double>(stats.file_bytes) / 1e6, open_ms);

    // ---- the closing screen's report of one month ----
    const std::string from = "2025-10-01";
    const std::string to = "2025-10-31";
    std::size_t sink = 0;
    const auto report = [&](int) {
        sink += store.store_summary(from, to).size();
        sink += store.daily_totals(from, to).size();
        sink += store.discount_usage(from, to).size();
        sink += store.full_discount_exits(from, to).size();
        sink += store.first_corrections(from, to, pomi::kReportCorrections).rows.size();
        sink += store.last_closing(from).has_value();
        sink += store.corrected_exits(from).size();
    };
    report(0);  // warm the page cache and the statement cache
    line("closing report of one month, closing_report", measure(25, [&](int) {
             const pomi::ClosingReport r = store.closing_report(from, to);
             sink += r.stores.size() + r.days.size() + r.hours.size() + r.corrections.size();
             return true;
         }),
         50);
    line("  the same as seven separate reads (hours only with the rest)", measure(25, [&](int i) { report(i); return true; }), {},
         "(for comparison)");
    const std::pair<const char*, std::function<void()>> sections[] = {
        {"  store_summary", [&] { sink += store.store_summary(from, to).size(); }},
        {"  daily_totals", [&] { sink += store.daily_totals(from, to).size(); }},
        {"  discount_usage", [&] { sink += store.discount_usage(from, to).size(); }},
        {"  full_discount_exits", [&] { sink += store.full_discount_exits(from, to).size(); }},
        {"  first_corrections (count, first 40)",
         [&] { sink += store.first_corrections(from, to, pomi::kReportCorrections).rows.size(); }},
        {"  last_closing + corrected_exits",
         [&] { sink += store.last_closing(from).has_value() + store.corrected_exits(from).size(); }},
    };
    for (const auto& [name, fn] : sections) line(name, measure(25, [&](int) { fn(); return true; }), {}, "(part of the above)");

    // ---- searches of one month ----
    const char* numbers[] = {"1234", "5678", "0042", "9001", "3141", "2718", "1111", "8080", "4321", "7777"};
    const char* fragments[] = {"12", "34", "56", "78", "90", "가", "00", "19", "73", "서"};
    std::size_t found_number = 0, found_fragment = 0;
    bool cut = false;
    line("search of one month, four-digit number", measure(10, [&](int i) {
             auto r = store.search(pomi::SearchFilter{.text = numbers[i], .from = from, .to = to});
             found_number += r.parks.size();
             return true;
         }),
         50);
    line("search of one month, two-digit fragment", measure(10, [&](int i) {
             auto r = store.search(pomi::SearchFilter{.text = fragments[i], .from = from, .to = to});
             found_fragment += r.parks.size();
             cut = cut || r.cut;
             return true;
         }),
         50);
    std::printf("  (%.0f records per number, %.0f per fragment%s)\n", found_number / 10.0, found_fragment / 10.0,
                cut ? ", some lists cut at 2000" : "");

    // ---- the 30-second list refresh: what it reads, and the check that spares the reads ----
    const auto refresh_reads = [&] {
        sink += store.stores(false).size();
        sink += store.locations(false).size();
        sink += store.full_reasons().size();
        sink += store.parked_cars().size();
        sink += store.handover_cars().size();
        sink += store.stores(true).size();
        sink += store.store_summary(bench::kLastDay, bench::kLastDay).size();
    };
    refresh_reads();
    line("list refresh, every list read again", measure(25, [&](int) { refresh_reads(); return true; }), {},
         "(for comparison)");
    const std::pair<const char*, std::function<void()>> refresh_parts[] = {
        {"  parked_cars", [&] { sink += store.parked_cars().size(); }},
        {"  handover_cars", [&] { sink += store.handover_cars().size(); }},
        {"  store_summary of one day", [&] { sink += store.store_summary(bench::kLastDay, bench::kLastDay).size(); }},
        {"  stores, locations, reasons",
         [&] { sink += store.stores(false).size() + store.stores(true).size() + store.locations(false).size() +
                       store.full_reasons().size(); }},
    };
    for (const auto& [name, fn] : refresh_parts) line(name, measure(25, [&](int) { fn(); return true; }), {}, "(part of the above)");
    std::printf("  (%zu parked, %zu handed over)\n", store.parked_cars().size(), store.handover_cars().size());
    const auto seen = store.data_stamp();
    line("list refresh with nothing changed (data_stamp)", measure(25, [&](int) {
             if (store.data_stamp() != seen) refresh_reads();
             return true;
         }),
         5);

    // ---- closing the busy last day, reset between rounds ----
    std::vector<std::int64_t> parked_ids;
    for (const pomi::Park& p : store.parked_cars()) parked_ids.push_back(p.id);
    std::string id_list;
    for (auto id : parked_ids) {
        if (!id_list.empty()) id_list += ',';
        id_list += std::to_string(id);
    }
    std::int64_t handed = 0;
    line("close_day of a busy day", measure(
             10,
             [&](int) {
                 auto closed = store.close_day(bench::kLastDay, true);
                 if (!closed) std::fprintf(stderr, "close_day: %s\n", closed.error().text().c_str());
                 else handed = closed->handed;
                 return closed.has_value();
             },
             [&](int) {
                 (void)pomi::test::store_db(store).exec("UPDATE parks SET status='in' WHERE id IN (" + id_list + ")");
                 (void)pomi::test::store_db(store).exec(std::string("DELETE FROM closings WHERE from_date='") + bench::kLastDay + "'");
             }),
         20);
    std::printf("  (%lld cars handed over each time)\n", static_cast<long long>(handed));

    // ---- a backup ----
    (void)pomi::test::store_db(store).exec("PRAGMA wal_checkpoint(TRUNCATE)");
    const std::int64_t source = file_bytes(work / pomi::kDatabaseFileName);
    std::int64_t copy_bytes = 0;
    pomi::clock::set_fixed(pomi::clock::wall_seconds());
    const Figures backup = measure(
        3,
        [&](int) {
            auto made = pomi::run_backup(work, "", true);
            if (!made) std::fprintf(stderr, "backup: %s\n", made.error().text().c_str());
            else copy_bytes = file_bytes(made->written.front());
            return made.has_value();
        },
        [&](int) {
            fs::remove_all(work / "backup", ec);
            pomi::clock::advance(1000);
        });
    if (backup.rounds < backup.asked) {
        bench::failed_line("backup", "not every backup was made");
    } else {
        const double rate = static_cast<double>(source) / 1e6 / (backup.median / 1000);
        std::printf("%-44s median %8.0f MB/s (%.1f MB in %.0f ms, copy %.1f MB)   goal: >= 100 MB/s   %s\n", "backup",
                    rate, static_cast<double>(source) / 1e6, backup.median, static_cast<double>(copy_bytes) / 1e6,
                    bench::verdict(rate, 100, bench::Goal::AtLeast));
    }
    fs::remove_all(work / "backup", ec);

    // ---- the retention purge of a year in slices between frames, on a copy ----
    {
        const fs::path sliced = cache / "sliced";
        fs::remove_all(sliced, ec);
        fs::create_directories(sliced);
        (void)pomi::test::store_db(store).exec("PRAGMA wal_checkpoint(TRUNCATE)");
        fs::copy_file(work / pomi::kDatabaseFileName, sliced / pomi::kDatabaseFileName);
        // As the program runs it: the desk's own connection, and the purge's
        // second one on its thread, whose commits do not wait for the disk.
        auto opened_copy = pomi::Store::open(sliced);
        if (!opened_copy) {
            std::fprintf(stderr, "%s\n", opened_copy.error().text().c_str());
            return 1;
        }
        std::optional<pomi::Store> desk_store(std::move(*opened_copy));
        auto opened_purge = pomi::Store::open_existing(sliced);
        if (!opened_purge) {
            std::fprintf(stderr, "%s\n", opened_purge.error().text().c_str());
            return 1;
        }
        std::optional<pomi::Store> copy(std::move(*opened_purge));
        copy->relax_commit_sync();
        copy->checkpoint_by_hand();
        pomi::clock::set_fixed(*pomi::clock::wall_from_local("2026-12-31 10:00:00"));
        const pomi::StoreRow desk = desk_store->stores(false).front();
        std::vector<double> slices, saves, slice_cpu, checkpoints;
        std::int64_t records = 0, audit_rows = 0;
        const auto t0 = clk::now();
        for (pomi::PurgeStep step; !step.done;) {
            const double c0 = cpu_ms();
            const auto s0 = clk::now();
            step = copy->purge_old_step(365, kPurgeSlice);
            slices.push_back(ms_since(s0));
            slice_cpu.push_back(cpu_ms() - c0);
            const auto k0 = clk::now();
            copy->checkpoint_log();
            checkpoints.push_back(ms_since(k0));
            records += step.records;
            audit_rows += step.audit_rows;
            // Every tenth frame an entry is saved between two slices.
            if (slices.size() % 10 == 0) {
                const auto e0 = clk::now();
                auto id = desk_store->insert_entry("1234", "", desk, "공", pomi::now_text());
                if (!id) std::fprintf(stderr, "entry: %s\n", id.error().text().c_str());
                saves.push_back(ms_since(e0));
            }
        }
        const double total = ms_since(t0);
        pomi::clock::use_system();
        std::sort(slices.begin(), slices.end());
        std::sort(slice_cpu.begin(), slice_cpu.end());
        std::sort(saves.begin(), saves.end());
        std::sort(checkpoints.begin(), checkpoints.end());
        const auto at = [&](double q) { return slices[static_cast<std::size_t>(q * (slices.size() - 1))]; };
        std::printf("%-44s median %7.2f ms  p90 %7.2f  p99 %7.2f  worst %7.2f   goal: no slice > 100 ms "
                    "(budget %lld ms)   %s\n",
                    "purge of a year in slices, one slice", at(0.5), at(0.9), at(0.99), slices.back(),
                    static_cast<long long>(kPurgeSlice.count()), bench::verdict(slices.back(), 100, bench::Goal::AtMost));
        std::printf("%-44s median %7.2f ms  worst %7.2f   (the rest of a slice waits for the disk)\n",
                    "  processor time of one slice", slice_cpu[slice_cpu.size() / 2], slice_cpu.back());
        std::printf("%-44s median %7.2f ms  worst %7.2f   (after the slice, without the write lock)\n",
                    "  the log moved into the file after a slice", checkpoints[checkpoints.size() / 2],
                    checkpoints.back());
        if (saves.empty()) {
            bench::failed_line("  an entry saved between two slices", "no entry saved");
        } else {
            std::printf("%-44s worst %7.2f ms   goal: < 50 ms   %s\n", "  an entry saved between two slices",
                        saves.back(), bench::verdict(saves.back(), 50));
        }
        std::printf("  (%zu slices in %.0f ms, %lld records and %lld audit rows deleted)\n", slices.size(), total,
                    static_cast<long long>(records), static_cast<long long>(audit_rows));
        copy.reset();
        desk_store.reset();
        fs::remove_all(sliced, ec);
    }

    // ---- the purge at a change of date: one day of old records ----
    pomi::clock::set_fixed(*pomi::clock::wall_from_local("2026-01-02 10:00:00"));
    std::int64_t one_day = 0;
    const Figures daily = measure(1, [&](int) { one_day = store.purge_old(365); return true; });
    line("purge of one day (every start and date change)", daily, {}, "(no goal)");
    std::printf("  (%lld records deleted)\n", static_cast<long long>(one_day));

    // ---- the purge of a year of old records (once: it deletes them) ----
    auto wall = pomi::clock::wall_from_local("2026-12-31 10:00:00");
    pomi::clock::set_fixed(*wall);
    std::int64_t purged = 0;
    const Figures purge = measure(1, [&](int) { purged = store.purge_old(365); return true; });
    pomi::clock::use_system();
    const pomi::DbStats after = store.stats();
    line("purge of a year of old records", purge, 3000);
    std::printf("  (%lld more records deleted, %lld audit rows left)\n", static_cast<long long>(purged),
                static_cast<long long>(after.audit_rows));

    std::printf("\n(checksum %zu)\n", sink);
    return bench::exit_status();
}
