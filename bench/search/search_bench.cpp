// The search screen on one busy year (the database of bench/store_reports,
// made once and cached): a month's search from the request to the end of the
// first frame that shows it, the CPU time of a frame of the 2,000-row table in
// the headless harness (1600 x 900, pointer over the table), and the export of
// the 2,000 records to a CSV file. Prints each figure beside its goal.
//
// Usage: bench_search [cache folder]
//   default: $POMI_BENCH_CACHE, else <temp>/pomi-bench-store-reports
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/src/clock.h"
#include "records/csv_exports.h"
#include "plain_table.h"
#include "records/records_state.h"
#include "records/search_results_table.h"
#include "records/search_rows.h"
#include "records_app.h"
#include "ui/fonts.h"
#include "ui/headless_window.h"
#include "year_copy.h"

namespace {

namespace fs = std::filesystem;
using namespace pomi;
using bench::Clock;
using bench::ms_since;

// The table's frames against a plain clipped table of the same rows and
// texts in the same run.
void against_plain_table(HeadlessWindow& window, const std::vector<Park>& parks) {
    bench::PlainTable table;
    table.clipped = true;
    table.row_height = kResultRowHeight;
    for (const Park& park : parks) {
        const SearchRow row = search_row(park);
        table.cells.push_back({park.last4, row.ticket, park.store_name, park.loc_short, row.entry, row.exit, row.parked,
                               row.before, row.discount, row.after, row.status});
    }
    InputLayer input;
    const auto plain = bench::plain_table_window(window.fonts(), input, table, window.size());
    plain->frames(3);
    const bench::FramePair pair = bench::frames_side_by_side(window, *plain, 10, 100);
    bench::goal_line("frame of the 2,000-row table, times a plain clipped table", pair.ratio(), "x", 1.5,
                     bench::Goal::AtMost);
    bench::note_line("search table frame, CPU median", pair.subject_ms, "ms");
    bench::note_line("plain clipped table frame, CPU median", pair.plain_ms, "ms");
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path cache = bench::cache_folder(argc, argv);
    const fs::path work = cache / "search-work";
    clock::set_fixed(*clock::wall_from_local("2025-12-31 18:00:00"));
    std::optional<Store> store = bench::open_year_copy(cache, work / "data");
    if (!store) return 1;
    Result<bench::RecordsApp> made = bench::records_app(std::move(*store));
    if (!made) {
        std::fprintf(stderr, "%s\n", made.error().text().c_str());
        return 1;
    }
    App& app = *made->app;
    app.ui.screen = Screen::Search;
    SearchState& search = records_state(app).search;

    static FontSet* fonts = new FontSet();
    {
        HeadlessWindow window(*fonts, app.input, [&](FrameContext& frame) { app.update(frame); });
        window.mouse_to(ImVec2(600, 500));  // over the table once it is there: one row hovered
        window.frames(20);                  // glyphs and layouts settle

        // A month's search, as "찾기" asks for it, to the end of the frame that shows it.
        std::vector<double> first_frames;
        for (int run = 0; run < 5; ++run) {
            const auto t0 = Clock::now();
            app.actions.push_back(Action::Search{"2025-06-01", "2025-06-30"});
            app.apply_actions();
            window.frame();
            first_frames.push_back(ms_since(t0));
            window.frames(5);
        }
        std::printf("a month: %zu records shown%s\n", search.found.parks.size(),
                    search.found.cut ? " (list cut at the limit)" : "");
        bench::goal_line("month search to its first frame, median of 5", bench::percentile(first_frames, 0.5), "ms",
                         100);
        std::vector<double> store_only;
        for (int run = 0; run < 5; ++run) {
            const auto t0 = Clock::now();
            (void)app.store.search(search.filter);
            store_only.push_back(ms_since(t0));
        }
        bench::note_line("of which Store::search, median of 5", bench::percentile(store_only, 0.5), "ms");

        // Frames of the 2,000-row table.
        const std::vector<double> cpu = bench::frames_cpu_ms(window, 1000);
        bench::goal_line("frame of the 2,000-row table, CPU median", bench::percentile(cpu, 0.5), "ms", 1);
        bench::goal_line("frame of the 2,000-row table, CPU 90th percentile", bench::percentile(cpu, 0.9), "ms", 1);
        against_plain_table(window, search.found.parks);
        // What the screen around the table costs: the same frames before any search.
        search.searched = false;
        bench::note_line("the screen without its table, CPU median", bench::percentile(bench::frames_cpu_ms(window, 500), 0.5),
                         "ms");
        search.searched = true;

        // The CSV of the 2,000 records, text and file.
        std::vector<double> csv;
        for (int run = 0; run < 5; ++run) {
            const auto t0 = Clock::now();
            const Result<fs::path> written = export_search_csv(work / "장표", search.found, clock::wall_seconds());
            csv.push_back(ms_since(t0));
            if (!written) {
                std::fprintf(stderr, "%s\n", written.error().text().c_str());
                return 1;
            }
        }
        bench::goal_line("CSV of 2,000 records written, median of 5", bench::percentile(csv, 0.5), "ms", 100);
    }

    made->app.reset();
    std::error_code ec;
    fs::remove_all(work, ec);
    return bench::exit_status();
}
