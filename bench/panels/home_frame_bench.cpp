// The home screen's frame time: from the start of App::update to the end of
// ImGui's render data, in the headless harness (1600 x 900), with 500 parked
// cars of three stores, some from yesterday, some with full plates and
// locations. Prints the median and the 90th percentile of the CPU time of the
// frames beside the goal.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "ui/fonts.h"
#include "ui/headless_window.h"
#include "core/src/clock.h"
#include "desk/register_desk.h"
#include "goal_line.h"
#include "platform/threads.h"
#include "thread_cpu.h"

namespace {

using namespace pomi;

// The frame times and the 1,000 us goal are in microseconds, so the thread's CPU milliseconds are
// scaled by 1,000 here.
double thread_cpu_us() { return bench::thread_cpu_ms() * 1e3; }

}  // namespace

int main() {
    constexpr int kCars = 500;
    constexpr int kFrames = 2000;
    // The process id keeps parallel runs apart, and the folder is wiped first so that Store::open
    // starts empty and the count of parked cars is exactly kCars.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pomi-panels-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    // The clock is fixed so that entries dated 12-11 count as today and those dated 12-10 as
    // yesterday, and the fees come out the same every run.
    clock::set_fixed(*clock::wall_from_local("2026-12-11 18:00:00"));

    Result<Store> store = Store::open(dir / "data");
    if (!store) {
        std::fprintf(stderr, "%s\n", store.error().text().c_str());
        return 1;
    }
    const std::vector<StoreRow> stores = store->stores(false);
    const char* locations[] = {"", "공", "지하", "보"};
    // Worked through: i=0 gives last4 "0000", a plate of only those digits, "2026-12-10 22:00:00"
    // and no location; i=1 gives "0037", plate "12가0037", "2026-12-11 08:01:00" and location "공".
    for (int i = 0; i < kCars; ++i) {
        char last4[8];
        std::snprintf(last4, sizeof last4, "%04d", (i * 37) % 10000);
        char in_at[24];
        // Every 25th car, 20 of the 500, entered the evening before.
        const bool yesterday = i % 25 == 0;
        std::snprintf(in_at, sizeof in_at, "2026-12-%02d %02d:%02d:00", yesterday ? 10 : 11,
                      yesterday ? 22 : 8 + (i / 60) % 10, i % 60);
        const std::string plate = i % 3 == 0 ? std::string(last4) : std::string("12가") + last4;
        // The cars cycle through the stores listed by the new database, so there must be at least
        // one.
        if (auto id = store->insert_entry(last4, plate, stores[static_cast<std::size_t>(i) % stores.size()],
                                          locations[i % 4], in_at);
            !id) {
            std::fprintf(stderr, "%s\n", id.error().text().c_str());
            return 1;
        }
    }

    AppServices services;
    services.start_thread = platform::start_detached_thread;
    // Closing-day backups only report a copy instead of writing files.
    services.worker.backup_database = [](const std::filesystem::path&, std::string_view,
                                         bool) -> Result<BackupReport> { return BackupReport{{"copy"}, {}}; };
    Registry registry;
    register_desk(registry);
    // Only the desk is registered, so the frame holds the home screen alone.
    Result<App> made = App::create(std::move(*store), services, std::move(registry));
    if (!made) {
        std::fprintf(stderr, "%s\n", made.error().text().c_str());
        return 1;
    }
    auto app = std::make_unique<App>(std::move(*made));

    static FontSet* fonts = new FontSet();
    std::vector<double> times;
    {
        HeadlessWindow window(*fonts, app->input, [&](FrameContext& frame) { app->update(frame); });
        window.mouse_to(ImVec2(500, 500));  // over the table: one row hovered
        window.frames(20);                  // glyphs and layouts settle
        const ImDrawData* drawn = window.draw_data();
        std::printf("draw data: %d vertices in %d lists, %zu parked cars listed\n",
                    drawn != nullptr ? drawn->TotalVtxCount : 0, drawn != nullptr ? drawn->CmdListsCount : 0,
                    app->lists.parked.size());
        times.reserve(kFrames);
        for (int i = 0; i < kFrames; ++i) {
            const double start = thread_cpu_us();
            window.frame();
            // Each frame's time is this thread's CPU time, so waiting on the OS is left out.
            times.push_back(thread_cpu_us() - start);
        }
    }
    bench::goal_line("home screen frame with 500 parked cars, CPU median of 2,000", bench::median(times), "us", 1000);
    bench::note_line("90th percentile", bench::percentile(times, 0.9), "us");

    // The window's block has already ended, so nothing still draws through app->input when the app
    // is destroyed.
    app.reset();
    clock::use_system();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
