/*
 * Runs print and backup jobs away from the GUI thread and turns their outcomes into toast
 * messages. worker_thread takes each queued job in order and hands it to run_worker_job, which
 * dispatches on the variant under a guard that turns a throw into a failure answer. At shutdown,
 * wait_for_worker collects the answers until the deadline or the disconnect, and worker_end_text
 * folds them into one closing text.
 */
#include "app/worker.h"

#include <utility>

#include "platform/threads.h"

namespace pomi {

namespace {

std::optional<WorkerMessage> run_print(const PrintJob& job, const WorkerServices& services) {
    const Status sent = services.send_to_printer
                            ? services.send_to_printer(job.target, job.bytes)
                            : Status(refuse("프린터 연결이 준비되지 않았어요"));
    // A failure always answers; only a successful print with no success text stays silent.
    if (!sent) return WorkerMessage{job.failure_prefix + sent.error().text(), false};
    if (!job.success) return std::nullopt;
    return WorkerMessage{*job.success, true};
}

std::optional<WorkerMessage> run_backup_job(const BackupJob& job, const WorkerServices& services) {
    const Result<BackupReport> report =
        services.backup_database
            ? services.backup_database(job.data_dir, job.second_dir, job.timestamped)
            : Result<BackupReport>(refuse("백업 기능이 준비되지 않았어요"));
    // A report of no copy at all is a failure even for a quiet job.
    if (!report) return WorkerMessage{"백업 실패: " + report.error().text(), false};
    // A folder that got no copy is said also after a quiet backup, first.
    if (!report->failures.empty())
        return WorkerMessage{"백업 못 한 폴더가 있어요: " + report->partial_failure_text(), false};
    if (job.quiet) return std::nullopt;
    return WorkerMessage{"백업했어요 — " + report->text(), true};
}

}  // namespace

std::optional<WorkerMessage> run_worker_job(const WorkerJob& job, const WorkerServices& services) {
    std::optional<WorkerMessage> answer;
    // A job that throws fails like one that reports its error; the worker goes on.
    const Status done = platform::run_guarded([&] {
        // The variant holds only PrintJob or BackupJob, so anything that is not a print is a
        // backup.
        if (const auto* print = std::get_if<PrintJob>(&job)) answer = run_print(*print, services);
        else answer = run_backup_job(std::get<BackupJob>(job), services);
    });
    if (done) return answer;
    if (const auto* print = std::get_if<PrintJob>(&job)) return WorkerMessage{print->failure_prefix + done.error().text(), false};
    return WorkerMessage{"백업 실패: " + done.error().text(), false};
}

void worker_thread(Receiver<WorkerJob> jobs, Sender<WorkerMessage> answers,
                   WorkerServices services) {
    while (std::optional<WorkerJob> job = jobs.recv()) {
        std::optional<WorkerMessage> answer = run_worker_job(*job, services);
        // A failed send means the answers can no longer be delivered, so the thread stops and
        // takes no more jobs.
        if (answer && !answers.send(std::move(*answer))) return;
    }
}

WorkerEnd wait_for_worker(Receiver<WorkerMessage>& answers, std::chrono::milliseconds limit) {
    WorkerEnd end;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        // Messages that arrive before the deadline are read one by one; the loop ends on the first
        // empty poll.
        Polled<WorkerMessage> polled = answers.recv_until(deadline);
        if (polled.message) {
            // Successful answers are dropped here; only failure texts go into the closing report.
            if (!polled.message->ok) end.failures.push_back(std::move(polled.message->text));
            continue;
        }
        // An empty poll counts as finished only when the worker has disconnected; a passed
        // deadline leaves finished false.
        end.finished = polled.disconnected;
        return end;
    }
}

std::optional<std::string> worker_end_text(const WorkerEnd& end) {
    if (end.finished && end.failures.empty()) return std::nullopt;
    std::string text;
    // Each failure gets its own line, and trailing newlines are trimmed afterwards.
    for (const std::string& failure : end.failures) text += failure + "\n";
    // With kWorkerShutdownWait at 10'000 ms, the text says 10 seconds.
    if (!end.finished)
        text += "인쇄나 백업이 " + std::to_string(kWorkerShutdownWait.count() / 1000) +
                "초 안에 끝나지 않아 그대로 닫았어요. 영수증이 안 나왔으면 기록 찾기에서 다시 인쇄해 주세요.";
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

}  // namespace pomi
