/*
 * Checks the background worker that runs print and backup jobs. run_worker_job turns one job's
 * outcome into an optional answer. worker_thread takes jobs from one channel and sends answers on
 * another, one job at a time. At shutdown, wait_for_worker and worker_end_text report whether the
 * queue finished and which failures came back. The services are lambdas, so each test controls
 * success, failure, timing and exceptions.
 */
#include "app/worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

namespace pomi {
namespace {

// Stub services: the printer either succeeds or gives a fixed refusal. The backup either fails or
// reports one file under dir/backup. It also reports a second copy only for "/usb", a failure for
// any other non-empty second folder, and nothing more for an empty one.
WorkerServices fake_services(bool printer_ok, bool backup_ok) {
    WorkerServices s;
    s.send_to_printer = [printer_ok](const PrinterTarget&, const std::string&) -> Status {
        if (printer_ok) return ok();
        return refuse("COM1 포트를 열지 못했어요");
    };
    s.backup_database = [backup_ok](const std::filesystem::path& dir, std::string_view second,
                                    bool) -> Result<BackupReport> {
        if (!backup_ok) return refuse("백업 폴더에 쓰지 못했어요");
        // The file name is fixed, so the expected texts below can name it exactly.
        BackupReport report{{dir / "backup" / "pomi-parking-20261211.db"}, {}};
        if (second == "/usb") report.written.push_back("/usb/pomi-parking-20261211.db");
        else if (!second.empty()) report.failures.push_back(std::string(second) + ": 폴더를 만들지 못했어요");
        return report;
    };
    return s;
}

// Builds a print job for a default target. prefix is what a failure answer starts with, ahead of
// the service's error text.
PrintJob print_job(std::optional<std::string> success, std::string prefix = "인쇄 실패: ") {
    return PrintJob{PrinterTarget{}, "\x1b@", std::move(success), std::move(prefix)};
}

// The cases show the rule. A success answers only when it has success text. A failure always
// answers with its prefix and the error. A backup with a failed folder answers as a failure,
// naming that folder first, in the quiet case too.
TEST(WorkerJob, AnswersOnlyWhenThereIsSomethingToSay) {
    struct Case {
        const char* name;
        WorkerJob job;
        bool printer_ok;
        bool backup_ok;
        std::optional<WorkerMessage> answer;
    };
    // For example, the "ticket failure prefix" case joins its own prefix to the stub's refusal to
    // form the whole expected text, and its success text goes unused.
    const std::vector<Case> cases = {
        {"printed with success text", print_job("영수증 뽑음 · 티켓 7"), true, true,
         WorkerMessage{"영수증 뽑음 · 티켓 7", true}},
        {"printed without success text", print_job(std::nullopt), true, true, std::nullopt},
        {"print failure without success text", print_job(std::nullopt), false, true,
         WorkerMessage{"인쇄 실패: COM1 포트를 열지 못했어요", false}},
        {"ticket failure prefix",
         print_job("입차표 3 뽑음", "입차는 됐어요. 입차표 인쇄 실패: "), false, true,
         WorkerMessage{"입차는 됐어요. 입차표 인쇄 실패: COM1 포트를 열지 못했어요", false}},
        {"quiet backup succeeds", BackupJob{"/d", "", false, true}, true, true, std::nullopt},
        {"quiet backup fails", BackupJob{"/d", "", false, true}, true, false,
         WorkerMessage{"백업 실패: 백업 폴더에 쓰지 못했어요", false}},
        {"backup now with a second folder", BackupJob{"/d", "/usb", true, false}, true, true,
         WorkerMessage{"백업했어요 — /d/backup/pomi-parking-20261211.db, "
                       "/usb/pomi-parking-20261211.db",
                       true}},
        // A folder that failed is named, with its reason, before the one
        // written, and also after a quiet backup.
        {"second folder fails", BackupJob{"/d", "/gone", true, false}, true, true,
         WorkerMessage{"백업 못 한 폴더가 있어요: /gone: 폴더를 만들지 못했어요 — 백업한 곳: "
                       "/d/backup/pomi-parking-20261211.db",
                       false}},
        {"second folder fails quietly", BackupJob{"/d", "/gone", false, true}, true, true,
         WorkerMessage{"백업 못 한 폴더가 있어요: /gone: 폴더를 만들지 못했어요 — 백업한 곳: "
                       "/d/backup/pomi-parking-20261211.db",
                       false}},
    };
    for (const Case& c : cases) {
        // fake_services is built per case, so each case gets its own printer and backup outcome.
        EXPECT_EQ(run_worker_job(c.job, fake_services(c.printer_ok, c.backup_ok)), c.answer)
            << c.name;
    }
}

TEST(WorkerThread, DoesJobsOneAtATimeInOrderAndEndsWhenTheSenderIsDropped) {
    auto [jobs_tx, jobs_rx] = make_channel<WorkerJob>();
    auto [answers_tx, answers_rx] = make_channel<WorkerMessage>();

    // The backup spins until release_backup is set. This holds the worker on the first job while
    // the two print jobs wait in the queue.
    std::atomic<bool> release_backup{false};
    std::atomic<int> busy{0};
    // busy counts the services running at once. Any call that finds it above zero sets overlapped,
    // which would show two jobs ran together.
    std::atomic<bool> overlapped{false};
    WorkerServices services;
    services.backup_database = [&](const std::filesystem::path&, std::string_view, bool) -> Result<BackupReport> {
        if (busy.fetch_add(1) != 0) overlapped = true;
        while (!release_backup) std::this_thread::yield();
        busy.fetch_sub(1);
        return BackupReport{{"b.db"}, {}};
    };
    services.send_to_printer = [&](const PrinterTarget& target, const std::string&) -> Status {
        if (busy.fetch_add(1) != 0) overlapped = true;
        busy.fetch_sub(1);
        if (target.port == "bad") return refuse("안 됨");
        return ok();
    };

    // The lambdas in services hold references to the atomics on this stack. Those atomics outlive
    // the thread because it is joined before the test returns.
    std::thread worker(worker_thread, std::move(jobs_rx), std::move(answers_tx), services);
    jobs_tx.send(BackupJob{"/d", "", true, false});
    jobs_tx.send(PrintJob{PrinterTarget{"bad", 9600}, "x", "뽑음", "실패: "});
    jobs_tx.send(PrintJob{PrinterTarget{}, "x", "두 번째", ""});

    // The print jobs wait behind the backup.
    EXPECT_FALSE(answers_rx.try_recv().message);
    release_backup = true;

    std::vector<WorkerMessage> got;
    // recv blocks, so this waits for each answer in turn. The answers must come in the order the
    // jobs were sent, failure included.
    for (int i = 0; i < 3; ++i) got.push_back(*answers_rx.recv());
    EXPECT_EQ(got, (std::vector<WorkerMessage>{
                       {"백업했어요 — b.db", true}, {"실패: 안 됨", false}, {"두 번째", true}}));
    EXPECT_FALSE(overlapped);

    jobs_tx.reset();  // the App drops its sender: the worker ends
    worker.join();
    // Once the worker has returned, its answer sender is gone. The receiver therefore reports
    // disconnection rather than just an empty queue.
    EXPECT_TRUE(answers_rx.try_recv().disconnected);
}

TEST(WorkerThread, EndsWhenItsAnswerCannotBeDelivered) {
    auto [jobs_tx, jobs_rx] = make_channel<WorkerJob>();
    auto [answers_tx, answers_rx] = make_channel<WorkerMessage>();
    { Receiver<WorkerMessage> gone = std::move(answers_rx); }
    std::thread worker(worker_thread, std::move(jobs_rx), std::move(answers_tx),
                       fake_services(true, true));
    // This job has success text, so the worker tries to answer, finds the receiver gone, and ends.
    jobs_tx.send(print_job("뽑음"));
    worker.join();  // returns although the sender is still held
    // The worker's job receiver ended with it, so a later send reports failure.
    EXPECT_FALSE(jobs_tx.send(print_job("뽑음")));
}

TEST(WorkerThread, AThrowingJobAnswersWithItsFailureAndTheWorkerGoesOn) {
    auto [jobs_tx, jobs_rx] = make_channel<WorkerJob>();
    auto [answers_tx, answers_rx] = make_channel<WorkerMessage>();
    WorkerServices services;
    // A port named "throw" makes the printer service throw instead of returning a Status.
    services.send_to_printer = [](const PrinterTarget& target, const std::string&) -> Status {
        if (target.port == "throw") throw std::runtime_error("포트 고장");
        return ok();
    };
    services.backup_database = [](const std::filesystem::path&, std::string_view, bool) -> Result<BackupReport> {
        throw std::bad_alloc();
    };
    std::thread worker(worker_thread, std::move(jobs_rx), std::move(answers_tx), services);
    jobs_tx.send(PrintJob{PrinterTarget{"throw", 9600}, "x", "뽑음", "영수증 인쇄 실패: "});
    jobs_tx.send(BackupJob{"/d", "", false, true});
    jobs_tx.send(PrintJob{PrinterTarget{}, "x", "그다음 뽑음", ""});
    std::vector<WorkerMessage> got;
    for (int i = 0; i < 3; ++i) got.push_back(*answers_rx.recv());
    // Each thrown exception becomes a failure answer: the job's prefix, then "내부 오류: ", then the
    // exception's text. The third job still runs and answers normally.
    EXPECT_EQ(got, (std::vector<WorkerMessage>{{"영수증 인쇄 실패: 내부 오류: 포트 고장", false},
                                               {"백업 실패: 내부 오류: std::bad_alloc", false},
                                               {"그다음 뽑음", true}}));
    jobs_tx.reset();
    worker.join();
}

// At shutdown the App's job sender is dropped and the program waits for the queue.
TEST(WorkerShutdown, TheQueueIsFinishedWithinTheLimitAndFailuresAreKept) {
    auto [jobs_tx, jobs_rx] = make_channel<WorkerJob>();
    auto [answers_tx, answers_rx] = make_channel<WorkerMessage>();
    std::atomic<int> printed{0};
    WorkerServices services;
    // Each print takes 50 ms, so the three queued jobs take about 150 ms, far inside the 30 s
    // limit.
    services.send_to_printer = [&](const PrinterTarget& target, const std::string&) -> Status {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ++printed;
        if (target.port == "bad") return refuse("용지 없음");
        return ok();
    };
    // The lambda takes the channel ends by move, and is mutable so they can be moved again into
    // worker_thread.
    std::thread worker([jobs = std::move(jobs_rx), answers = std::move(answers_tx), services]() mutable {
        worker_thread(std::move(jobs), std::move(answers), services);
    });
    jobs_tx.send(PrintJob{PrinterTarget{}, "x", "영수증 뽑음", ""});
    jobs_tx.send(PrintJob{PrinterTarget{"bad", 9600}, "x", "뽑음", "출차는 저장했어요. 영수증 인쇄 실패: "});
    jobs_tx.send(PrintJob{PrinterTarget{}, "x", std::nullopt, ""});
    // The sender is dropped before waiting, so the worker ends once the queue is empty; that end
    // is what wait_for_worker waits for.
    jobs_tx.reset();

    // Only failure answers are kept in end.failures. The first job's success text and the silent
    // third job leave nothing there.
    const WorkerEnd end = wait_for_worker(answers_rx, std::chrono::seconds(30));
    EXPECT_TRUE(end.finished);
    EXPECT_EQ(printed, 3);
    EXPECT_EQ(end.failures, std::vector<std::string>{"출차는 저장했어요. 영수증 인쇄 실패: 용지 없음"});
    EXPECT_EQ(worker_end_text(end), "출차는 저장했어요. 영수증 인쇄 실패: 용지 없음");
    // A finished end with no failures gives no text at all.
    EXPECT_EQ(worker_end_text(WorkerEnd{true, {}}), std::nullopt);
    worker.join();
}

TEST(WorkerShutdown, AJobPastTheLimitIsToldNotDroppedSilently) {
    auto [jobs_tx, jobs_rx] = make_channel<WorkerJob>();
    auto [answers_tx, answers_rx] = make_channel<WorkerMessage>();
    std::atomic<bool> release{false};
    WorkerServices services;
    services.send_to_printer = [&](const PrinterTarget&, const std::string&) -> Status {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return ok();
    };
    std::thread worker([jobs = std::move(jobs_rx), answers = std::move(answers_tx), services]() mutable {
        worker_thread(std::move(jobs), std::move(answers), services);
    });
    jobs_tx.send(PrintJob{PrinterTarget{}, "x", std::nullopt, ""});
    jobs_tx.reset();

    const WorkerEnd end = wait_for_worker(answers_rx, std::chrono::milliseconds(30));
    EXPECT_FALSE(end.finished);
    const std::optional<std::string> text = worker_end_text(end);
    ASSERT_TRUE(text);
    // Only the opening sentence of the text is checked.
    EXPECT_TRUE(text->starts_with("인쇄나 백업이 10초 안에 끝나지 않아 그대로 닫았어요.")) << *text;
    // Releasing the printer lets the worker finish, so the join returns and the thread does not
    // outlive release.
    release = true;
    worker.join();
}

}  // namespace
}  // namespace pomi
