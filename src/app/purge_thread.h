#pragma once
// The retention purge on a thread and a database connection of its own, so
// that neither a frame nor the desk's saves wait for a year of old records
// to go.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/background.h"
#include "app/channel.h"

namespace pomi {

// What one run of the purge removed in all.
struct PurgeTotals {
    std::int64_t records = 0;
    std::int64_t audit_rows = 0;
};

// How the run is paced: each slice is one short transaction of about
// `slice` (see Store::purge_old_step), followed by `pause` with the file
// left to the desk.
struct PurgePace {
    std::chrono::milliseconds slice{10};
    std::chrono::milliseconds pause{30};
};

// Thread body: opens the file in `data_dir`, purges it slice by slice, lets
// go of the file and answers once with the totals. A file that cannot be
// opened, or a slice that fails, ends the run with what was removed so far;
// the run also ends early, without an answer, once the receiver is gone.
void purge_thread(const std::filesystem::path& data_dir, std::int64_t keep_days, PurgePace pace,
                  Sender<PurgeTotals> answer);

// A running purge, as its starter holds it. Dropping it stops the run after
// its current slice and waits (at most kPurgeStopWait) until the thread has
// let go of the file, so that nothing of it outlives its owner.
class PurgeRun {
public:
    PurgeRun(Receiver<PurgeTotals> answer, std::shared_ptr<std::atomic<bool>> finished);
    PurgeRun(PurgeRun&& other) noexcept = default;
    PurgeRun& operator=(PurgeRun&& other) noexcept;
    PurgeRun(const PurgeRun&) = delete;
    PurgeRun& operator=(const PurgeRun&) = delete;
    ~PurgeRun();

    // The totals once the run answered, or empty totals when it ended
    // without an answer; nothing while it runs.
    std::optional<PurgeTotals> poll();

private:
    void stop_and_wait();

    std::optional<Receiver<PurgeTotals>> answer_;
    std::shared_ptr<std::atomic<bool>> finished_;  // set by the thread as its last step
};

inline constexpr std::chrono::milliseconds kPurgeStopWait{5000};

// Starts the run on the thread "pomi-purge". When the thread cannot be
// started, nothing is purged and the empty totals are already waiting.
PurgeRun start_purge_thread(const ThreadStarter& start, std::filesystem::path data_dir, std::int64_t keep_days,
                            PurgePace pace = {});

}  // namespace pomi
