#include "app/purge_thread.h"

#include <thread>
#include <utility>

#include "store/store.h"

namespace pomi {

void purge_thread(const std::filesystem::path& data_dir, std::int64_t keep_days, PurgePace pace,
                  Sender<PurgeTotals> answer) {
    PurgeTotals totals;
    Result<Store> store = Store::open(data_dir);
    if (store) {
        // This connection's commits need not wait for the disk: a slice lost
        // to a power cut comes back whole (with its audit row gone with it) and
        // is purged again at the next start. The desk's own commits stay
        // synchronous, and the file stays whole either way.
        (void)store->db().exec("PRAGMA synchronous=NORMAL");
        for (bool first = true;; first = false) {
            if (!first) std::this_thread::sleep_for(pace.pause);
            if (!answer.receiver_alive()) return;
            const PurgeStep step = store->purge_old_step(keep_days, pace.slice);
            totals.records += step.records;
            totals.audit_rows += step.audit_rows;
            if (step.done) break;
        }
    }
    answer.send(totals);
}

Receiver<PurgeTotals> start_purge_thread(const ThreadStarter& start, std::filesystem::path data_dir,
                                         std::int64_t keep_days, PurgePace pace) {
    auto [sender, receiver] = make_channel<PurgeTotals>();
    Sender<PurgeTotals> fallback = sender;
    const Status started =
        start ? start("pomi-purge", [dir = std::move(data_dir), keep_days, pace, sender = std::move(sender)]() mutable {
            purge_thread(dir, keep_days, pace, std::move(sender));
        })
              : Status(fail("스레드를 띄울 수 없어요"));
    if (!started) fallback.send(PurgeTotals{});
    return std::move(receiver);
}

}  // namespace pomi
