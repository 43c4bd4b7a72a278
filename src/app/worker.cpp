#include "app/worker.h"

#include <utility>

namespace pomi {

namespace {

std::optional<WorkerMessage> run_print(const PrintJob& job, const WorkerServices& services) {
    const Status sent = services.send_to_printer
                            ? services.send_to_printer(job.target, job.bytes)
                            : Status(fail("프린터 연결이 준비되지 않았어요"));
    if (!sent) return WorkerMessage{job.failure_prefix + sent.error(), false};
    if (!job.success) return std::nullopt;
    return WorkerMessage{*job.success, true};
}

std::optional<WorkerMessage> run_backup(const BackupJob& job, const WorkerServices& services) {
    const Result<std::string> written =
        services.backup_database
            ? services.backup_database(job.data_dir, job.second_dir, job.timestamped)
            : Result<std::string>(fail("백업 기능이 준비되지 않았어요"));
    if (!written) return WorkerMessage{"백업 실패: " + written.error(), false};
    if (job.quiet) return std::nullopt;
    return WorkerMessage{"백업했어요 — " + *written, true};
}

}  // namespace

std::optional<WorkerMessage> run_worker_job(const WorkerJob& job, const WorkerServices& services) {
    if (const auto* print = std::get_if<PrintJob>(&job)) return run_print(*print, services);
    return run_backup(std::get<BackupJob>(job), services);
}

void worker_thread(Receiver<WorkerJob> jobs, Sender<WorkerMessage> answers,
                   WorkerServices services) {
    while (std::optional<WorkerJob> job = jobs.recv()) {
        std::optional<WorkerMessage> answer = run_worker_job(*job, services);
        if (answer && !answers.send(std::move(*answer))) return;
    }
}

}  // namespace pomi
