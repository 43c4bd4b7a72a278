/*
 * Builds an App with its records feature over a given store for benchmarks. The backup hook stores
 * the steady-clock time of its call in a shared atomic instead of copying anything.
 * `backup_started` turns that value back into a time point, and `frames_cpu_ms` collects the
 * processor time of single frames.
 */
#include "records_app.h"

#include "platform/threads.h"
#include "records/register_records.h"

namespace bench {

std::optional<Clock::time_point> RecordsApp::backup_started() const {
    const Clock::rep ticks = backup_ticks->load();
    // 0 is the value before any backup started, so it reads as none.
    if (ticks == 0) return std::nullopt;
    // The stored count is Clock ticks since the clock's epoch, so rebuilding a duration from it
    // yields the same time point.
    return Clock::time_point(Clock::duration(ticks));
}

std::vector<double> frames_cpu_ms(pomi::HeadlessWindow& window, int count) {
    std::vector<double> cpu;
    cpu.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double start = thread_cpu_ms();
        window.frame();
        cpu.push_back(thread_cpu_ms() - start);
    }
    return cpu;
}

pomi::Result<RecordsApp> records_app(pomi::Store store) {
    RecordsApp out;
    pomi::AppServices services;
    services.start_thread = pomi::platform::start_detached_thread;
    services.worker.backup_database = [ticks = out.backup_ticks](const std::filesystem::path&, std::string_view,
                                                                 bool) -> pomi::Result<pomi::BackupReport> {
        ticks->store(Clock::now().time_since_epoch().count());
        // The backup is reported at once, without any file work.
        return pomi::BackupReport{{"copy"}, {}};
    };
    pomi::Registry registry;
    pomi::register_records(registry);
    pomi::Result<pomi::App> made = pomi::App::create(std::move(store), services, std::move(registry));
    if (!made) return pomi::fail(std::move(made.error()));
    // The App goes to the heap, so RecordsApp can be moved while the App stays where it is.
    out.app = std::make_unique<pomi::App>(std::move(*made));
    return out;
}

}  // namespace bench
