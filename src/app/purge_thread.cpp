#include "app/purge_thread.h"

#include <thread>
#include <utility>

#include "store/store.h"

namespace pomi {

void purge_thread(const std::filesystem::path& data_dir, std::int64_t keep_days, PurgePace pace,
                  Sender<PurgeTotals> answer) {
    PurgeTotals totals;
    {
        Result<Store> store = Store::open_existing(data_dir);
        if (store) {
            // This connection's commits need not wait for the disk: a slice
            // lost to a power cut comes back whole (its audit row with it) and
            // is purged again at the next start. The desk's own commits stay
            // synchronous, and the file stays whole either way.
            store->relax_commit_sync();
            // Each slice's pages go into the file after the slice, outside
            // its transaction, while the desk may write; the log stays as
            // short as one slice, so no save of the desk finds it long and
            // checkpoints a year's deletions itself.
            store->checkpoint_by_hand();
            for (bool first = true;; first = false) {
                if (!first) std::this_thread::sleep_for(pace.pause);
                if (!answer.receiver_alive()) return;
                const PurgeStep step = store->purge_old_step(keep_days, pace.slice);
                store->checkpoint_log();
                totals.records += step.records;
                totals.audit_rows += step.audit_rows;
                if (step.done) break;
            }
        }
    }  // the file is let go before the answer
    answer.send(totals);
}

PurgeRun::PurgeRun(Receiver<PurgeTotals> answer, std::shared_ptr<std::atomic<bool>> finished)
    : answer_(std::move(answer)), finished_(std::move(finished)) {}

PurgeRun& PurgeRun::operator=(PurgeRun&& other) noexcept {
    if (this != &other) {
        stop_and_wait();
        answer_ = std::move(other.answer_);
        finished_ = std::move(other.finished_);
    }
    return *this;
}

PurgeRun::~PurgeRun() { stop_and_wait(); }

void PurgeRun::stop_and_wait() {
    answer_.reset();  // the thread stops at its next look
    if (!finished_) return;
    const auto until = std::chrono::steady_clock::now() + kPurgeStopWait;
    while (!finished_->load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    finished_.reset();
}

std::optional<PurgeTotals> PurgeRun::poll() { return poll_single_answer(answer_, PurgeTotals{}); }

PurgeRun start_purge_thread(const ThreadStarter& start, std::filesystem::path data_dir, std::int64_t keep_days,
                            PurgePace pace) {
    auto finished = std::make_shared<std::atomic<bool>>(false);
    Receiver<PurgeTotals> answer = start_answering_thread<PurgeTotals>(
        start, "pomi-purge",
        [dir = std::move(data_dir), keep_days, pace, finished](Sender<PurgeTotals> sender) {
            purge_thread(dir, keep_days, pace, std::move(sender));
            finished->store(true);
        },
        [finished](const std::string&) {
            finished->store(true);
            return PurgeTotals{};
        });
    return PurgeRun(std::move(answer), std::move(finished));
}

}  // namespace pomi
