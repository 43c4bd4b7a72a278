#pragma once
// The worker thread "pomi-work": it prints and makes queued backups, one job
// at a time in the order sent, and answers with messages that become toasts.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "app/channel.h"
#include "printout/printer_target.h"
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
    bool quiet = false;  // no answer when the backup succeeds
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
    // Written copies as one text ("a, b") or the error text.
    std::function<Result<std::string>(const std::filesystem::path& data_dir,
                                       const std::string& second_dir, bool timestamped)>
        backup_database;
};

// Carries out one job; the answer to send, if the job has something to say.
std::optional<WorkerMessage> run_worker_job(const WorkerJob& job, const WorkerServices& services);

// Body of the worker thread: takes jobs until no sender is left, ends early
// when its answers can no longer be delivered.
void worker_thread(Receiver<WorkerJob> jobs, Sender<WorkerMessage> answers,
                   WorkerServices services);

}  // namespace pomi
