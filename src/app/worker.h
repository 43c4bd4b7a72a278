#pragma once
// The worker thread "pomi-work": it prints and makes queued backups, one job
// at a time in the order sent, and answers with messages that become toasts.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/channel.h"
#include "printout/printer_target.h"
#include "store/backup.h"
#include "core/src/result.h"

namespace pomi {

struct PrintJob {
    PrinterTarget target;
    std::string bytes;                   // the complete ESC/POS stream
    std::optional<std::string> success;  // shown when printed; none shows nothing
    std::string failure_prefix;          // put directly before the printer's error text

    bool operator==(const PrintJob&) const = default;
};

struct BackupJob {
    std::filesystem::path data_dir;
    std::string second_dir;  // the setting backup_dir2 when the job was made
    bool timestamped = false;
    bool quiet = false;  // no answer when every folder got its copy
};

using WorkerJob = std::variant<PrintJob, BackupJob>;

struct WorkerMessage {
    std::string text;
    bool ok = true;

    bool operator==(const WorkerMessage&) const = default;
};

// The slow work the worker calls: the printer transport and the database copy
// on a connection of its own. Main wires the real ones; tests use fakes.
struct WorkerServices {
    std::function<Status(const PrinterTarget& target, const std::string& bytes)> send_to_printer;
    // What was written and what failed (run_backup), or the error text when
    // no folder got a copy.
    std::function<Result<BackupReport>(const std::filesystem::path& data_dir,
                                        std::string_view second_dir, bool timestamped)>
        backup_database;
};

// Carries out one job; the answer to send, if the job has something to say.
// A job that throws answers with its failure text like a failed one.
std::optional<WorkerMessage> run_worker_job(const WorkerJob& job, const WorkerServices& services);

// What became of the worker at shutdown: whether it ended within the time
// given, and the failures it answered meanwhile.
struct WorkerEnd {
    bool finished = false;
    std::vector<std::string> failures;
};

// At shutdown, after the job sender was dropped: waits up to `limit` for the
// worker to finish its queue and end, reading its answers meanwhile.
WorkerEnd wait_for_worker(Receiver<WorkerMessage>& answers, std::chrono::milliseconds limit);

// What the attendant is told after the window closed: the failures, and that
// work was left unfinished; nothing when all went well.
std::optional<std::string> worker_end_text(const WorkerEnd& end);

// How long a closing program waits for queued receipts and backups.
inline constexpr std::chrono::milliseconds kWorkerShutdownWait{10'000};

// Body of the worker thread: takes jobs until no sender is left, ends early
// when its answers can no longer be delivered (at shutdown the program keeps
// the receiving end until the queue is done).
void worker_thread(Receiver<WorkerJob> jobs, Sender<WorkerMessage> answers,
                   WorkerServices services);

}  // namespace pomi
