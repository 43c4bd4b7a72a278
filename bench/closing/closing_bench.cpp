// The closing screen on a database of one busy year (365 × 1,000 cars): the
// wall time of the first frame of the month view, which reads the month's
// report; the processor time of the frames after it, which reuse it; and the
// day closing that hands 100 parked cars to the security office, from the
// frame that carries out "마감" to the moment the worker starts its backup.
// Each figure is printed beside its goal.
//
// Usage: bench_closing [cache folder]
//   default: $POMI_BENCH_CACHE, else <temp>/pomi-bench-store-reports (shared
//   with bench_store_reports: the year is generated once)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/src/clock.h"
#include "records/records_state.h"
#include "records_app.h"
#include "tests/support/store_access.h"
#include "ui/fonts.h"
#include "ui/headless_window.h"
#include "apart.h"
#include "plain_table.h"
#include "year_copy.h"
#include "year_db.h"

namespace {

namespace fs = std::filesystem;
using namespace pomi;
using bench::Clock;
using bench::ms_since;

constexpr std::size_t kHandedOver = 100;
constexpr int kFirstFrameRuns = 5;

// The year's copy with 100 cars of its last day still parked, made in a child
// process so this one has read nothing yet. False when it failed.
bool prepare_year(const fs::path& cache, const fs::path& data_dir) {
    return bench::apart([&]() -> std::optional<double> {
               if (const std::string err = bench::copy_year(cache, data_dir); !err.empty()) {
                   std::fprintf(stderr, "%s\n", err.c_str());
                   return std::nullopt;
               }
               Result<Store> store = Store::open(data_dir);
               if (!store) {
                   std::fprintf(stderr, "%s\n", store.error().text().c_str());
                   return std::nullopt;
               }
               const std::vector<StoreRow> stores = store->stores(false);
               for (std::size_t i = store->parked_cars().size(); i < kHandedOver; ++i) {
                   char in_at[48];
                   std::snprintf(in_at, sizeof in_at, "%s %02zu:%02zu:00", bench::kLastDay, 8 + i / 10, i % 60);
                   if (auto id = store->insert_entry(std::to_string(9000 + i), "", stores[i % stores.size()], "", in_at);
                       !id) {
                       std::fprintf(stderr, "%s\n", id.error().text().c_str());
                       return std::nullopt;
                   }
               }
               if (auto st = pomi::test::store_db(*store).exec("PRAGMA wal_checkpoint(TRUNCATE)"); !st) return std::nullopt;
               return 0.0;
           })
        .has_value();
}

// The program on the prepared file, in a headless window, its first frames drawn.
struct Desk {
    bench::RecordsApp made;
    std::unique_ptr<HeadlessWindow> window;
};

std::optional<Desk> start_desk(const fs::path& data_dir) {
    static FontSet* fonts = new FontSet();
    Result<Store> store = Store::open(data_dir);
    if (!store) {
        std::fprintf(stderr, "%s\n", store.error().text().c_str());
        return std::nullopt;
    }
    Result<bench::RecordsApp> made = bench::records_app(std::move(*store));
    if (!made) {
        std::fprintf(stderr, "%s\n", made.error().text().c_str());
        return std::nullopt;
    }
    Desk desk{std::move(*made), nullptr};
    App* app = desk.made.app.get();
    desk.window = std::make_unique<HeadlessWindow>(*fonts, app->input, [app](FrameContext& frame) { app->update(frame); });
    desk.window->frames(5);
    return desk;
}

// The wall time of the month view's first frame, which reads the month.
double month_first_frame(Desk& desk) {
    records_state(*desk.made.app).closing_period = ClosingPeriod::Month;
    desk.made.app->ui.screen = Screen::Closing;
    const Clock::time_point first = Clock::now();
    desk.window->frame();
    return ms_since(first);
}

// The later frames against a plain clipped 500-row table in the same run,
// which lays out only the rows in view, its columns chosen so that its frame
// draws about as many vertices with the same fonts.
void later_frames_against_plain_table(HeadlessWindow& window) {
    const int vertices = bench::frame_vertices(window);
    InputLayer input;
    constexpr int kRows = 500;
    constexpr int kTrialColumns = 4;
    const auto clipped_table = [](int columns) {
        bench::PlainTable table = bench::money_table(kRows, columns);
        table.clipped = true;
        return table;
    };
    const bench::PlainTable trial = clipped_table(kTrialColumns);
    int per_column = 0;
    {
        const auto plain = bench::plain_table_window(window.fonts(), input, trial, window.size());
        plain->frames(3);
        per_column = std::max(1, bench::frame_vertices(*plain) / kTrialColumns);
    }
    const bench::PlainTable table = clipped_table(std::max(1, (vertices + per_column / 2) / per_column));
    const auto plain = bench::plain_table_window(window.fonts(), input, table, window.size());
    plain->frames(3);
    const int plain_vertices = bench::frame_vertices(*plain);
    const bench::FramePair pair = bench::frames_side_by_side(window, *plain, 10, 100);
    bench::goal_line("month view, later frames, times a plain clipped 500-row table", pair.ratio(), "x", 1.5,
                     bench::Goal::AtMost);
    bench::note_line("month view frame, CPU median", pair.subject_ms, "ms");
    bench::note_line("plain clipped table frame, CPU median", pair.plain_ms, "ms");
    bench::note_line("month view frame, vertices", vertices, "");
    bench::note_line("plain clipped table frame, vertices", plain_vertices, "");
    bench::note_line("plain clipped table, columns", static_cast<double>(table.cells.front().size()), "");
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path cache = bench::cache_folder(argc, argv);
    const fs::path data_dir = cache / "closing-work" / "data";
    // The evening of the last day, with 100 cars of that day still parked.
    clock::set_fixed(*clock::wall_from_local("2025-12-31 22:00:00"));
    if (!prepare_year(cache, data_dir)) return 1;

    // Each first frame in a program of its own, started on the file as the
    // booth starts it: nothing read, no memory touched by the rounds before.
    std::vector<double> first_frames;
    for (int run = 0; run < kFirstFrameRuns; ++run) {
        const std::optional<double> ms = bench::apart([&]() -> std::optional<double> {
            std::optional<Desk> desk = start_desk(data_dir);
            if (!desk) return std::nullopt;
            const double ms = month_first_frame(*desk);
            desk->window.reset();
            desk->made.app.reset();
            return ms;
        });
        if (!ms) return 1;
        first_frames.push_back(*ms);
    }
    bench::goal_line("month view, first frame with its report, median of 5 starts", bench::percentile(first_frames, 0.5),
                     "ms", 100);
    bench::note_line("the slowest of the 5", bench::percentile(first_frames, 1.0), "ms");

    std::optional<Desk> desk = start_desk(data_dir);
    if (!desk) return 1;
    App& app = *desk->made.app;
    bench::RecordsApp* made = &desk->made;
    {
        HeadlessWindow& window = *desk->window;
        (void)month_first_frame(*desk);

        const std::vector<double> cpu = bench::frames_cpu_ms(window, 500);
        bench::goal_line("month view, later frames, CPU median", bench::percentile(cpu, 0.5), "ms", 1);
        bench::goal_line("month view, later frames, CPU 90th percentile", bench::percentile(cpu, 0.9), "ms", 1);
        later_frames_against_plain_table(window);
        // The periodic refresh reads the lists again; the records did not change.
        app.refresh_lists();
        const double refreshed = bench::thread_cpu_ms();
        window.frame();
        bench::goal_line("month view, first frame after a list refresh, CPU", bench::thread_cpu_ms() - refreshed, "ms",
                         1);

        // The day closing as "마감" asks for it, up to the start of its backup;
        // five times, the cars put back and the closing removed in between.
        std::string handed_ids;
        for (const Park& car : app.lists.parked) {
            if (!handed_ids.empty()) handed_ids += ',';
            handed_ids += std::to_string(car.id);
        }
        std::vector<double> closings;
        for (int run = 0; run < 5; ++run) {
            if (run > 0) {
                (void)pomi::test::store_db(app.store).exec("UPDATE parks SET status='in' WHERE id IN (" + handed_ids + ")");
                (void)pomi::test::store_db(app.store).exec(std::string("DELETE FROM closings WHERE from_date='") + bench::kLastDay +
                                          "'");
                app.refresh_lists();
                window.frame();  // the screen reads its report of the changed data again
            }
            const std::size_t parked = app.lists.parked.size();
            made->backup_ticks->store(0);
            app.actions.push_back(Action::CloseDay{bench::kLastDay});
            const Clock::time_point closing = Clock::now();
            window.frame();
            std::optional<Clock::time_point> backup = made->backup_started();
            for (int wait = 0; !backup && wait < 2000; ++wait) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                backup = made->backup_started();
            }
            if (!backup) {
                std::fprintf(stderr, "the day closing did not start a backup\n");
                return 1;
            }
            if (run == 0) std::printf("day closing: %zu parked cars handed over\n", parked - app.lists.parked.size());
            closings.push_back(std::chrono::duration<double, std::milli>(*backup - closing).count());
        }
        bench::goal_line("day closing with its hand-over, to its backup's start, median of 5",
                         bench::percentile(closings, 0.5), "ms", 50);
        bench::note_line("the slowest of the 5 (a checkpoint or a slow disk flush)", bench::percentile(closings, 1.0),
                         "ms");
    }

    desk->window.reset();
    desk->made.app.reset();
    clock::use_system();
    std::error_code ignored;
    fs::remove_all(data_dir.parent_path(), ignored);
    return bench::exit_status();
}
