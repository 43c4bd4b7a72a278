// CPU time of one frame in the headless harness, from the start of the update
// to the end of ImGui's render data, with the screens wired as the program
// wires them. The screens' issues set goals on it; reported here with 0 and
// 500 parked cars.
#include "app/app.h"
#include "ui/fonts.h"
#include "ui/headless_window.h"
#include "core/src/clock.h"
#include "platform/threads.h"
#include "admin/register_admin.h"
#include "desk/register_desk.h"
#include "records/register_records.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace pomi;

pomi::FontSet& fonts() {
    static auto* set = new FontSet();
    return *set;
}

void BM_Frame(benchmark::State& state) {
    const auto cars = static_cast<int>(state.range(0));
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pomi-frame-bench-" + std::to_string(getpid()) + "-" + std::to_string(cars));
    std::filesystem::remove_all(dir);
    clock::set_fixed(*clock::wall_from_local("2026-12-11 18:00:00"));
    Result<Store> store = Store::open(dir / "data");
    if (!store) {
        state.SkipWithError(store.error().text().c_str());
        return;
    }
    const std::vector<StoreRow> stores = store->stores(false);
    for (int i = 0; i < cars && !stores.empty(); ++i) {
        char last4[12];
        std::snprintf(last4, sizeof last4, "%04d", i % 10000);
        char in_at[32];
        std::snprintf(in_at, sizeof in_at, "2026-12-11 %02d:%02d:00", 8 + (i / 60) % 10, i % 60);
        if (auto id = store->insert_entry(last4, std::string("12가") + last4,
                                          stores[static_cast<std::size_t>(i) % stores.size()], "", in_at);
            !id) {
            state.SkipWithError(id.error().text().c_str());
            return;
        }
    }
    AppServices services;
    services.start_thread = platform::start_detached_thread;
    Registry registry;
    // The features, registered as the program registers them.
    register_desk(registry);
    register_records(registry);
    register_admin(registry);
    Result<App> made = App::create(std::move(*store), services, std::move(registry));
    if (!made) {
        state.SkipWithError(made.error().text().c_str());
        return;
    }
    {
        auto app = std::make_unique<App>(std::move(*made));
        HeadlessWindow window(fonts(), app->input, [&](FrameContext& f) { app->update(f); });
        window.frames(5);  // glyphs and layouts settle
        for (auto _ : state) window.frame();
        state.counters["vertices"] = window.draw_data() != nullptr ? window.draw_data()->TotalVtxCount : 0;
        state.SetLabel("CPU time per frame; the screens' issues set the goals");
    }
    clock::use_system();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(500)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
