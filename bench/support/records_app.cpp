#include "records_app.h"

#include "platform/threads.h"
#include "records/register_records.h"

namespace bench {

std::optional<Clock::time_point> RecordsApp::backup_started() const {
    const Clock::rep ticks = backup_ticks->load();
    if (ticks == 0) return std::nullopt;
    return Clock::time_point(Clock::duration(ticks));
}

pomi::Result<RecordsApp> records_app(pomi::Store store) {
    RecordsApp out;
    pomi::AppServices services;
    services.start_thread = pomi::platform::start_detached_thread;
    services.worker.backup_database = [ticks = out.backup_ticks](const std::filesystem::path&, const std::string&,
                                                                 bool) -> pomi::Result<std::string> {
        ticks->store(Clock::now().time_since_epoch().count());
        return std::string("copy");
    };
    pomi::Registry registry;
    pomi::register_records(registry);
    pomi::Result<pomi::App> made = pomi::App::create(std::move(store), services, std::move(registry));
    if (!made) return pomi::fail(std::move(made.error()));
    out.app = std::make_unique<pomi::App>(std::move(*made));
    return out;
}

}  // namespace bench
