#include "app/app.h"

#include <utility>

#include "app/settings_read.h"
#include "app/theme_choice.h"
#include "core/src/clock.h"
#include "core/src/text.h"
#include "printout/escpos.h"

namespace pomi {

App::App(Store store_in, AppServices services_in, Registry registry_in)
    : store(std::move(store_in)), services(std::move(services_in)), registry(std::move(registry_in)) {}

// Builds the App and carries out its toast, printing, backup and one-answer-thread helpers. create
// starts the worker thread over two channels, jobs going out and messages coming back, then checks
// the PC clock, runs the features' start steps and loads the lists. Prints and backups reach the
// worker only as jobs sent through job_sender, and its answers are drained by
// take_worker_messages. A login or an update check each runs on a thread of its own, whose
// receiver sits in an optional while it runs, so a second start is ignored until its answer has
// been taken.
Result<App> App::create(Store store_in, AppServices services_in, Registry registry_in) {
    App app(std::move(store_in), std::move(services_in), std::move(registry_in));
    const Instant now = clock::mono_millis();

    app.ui.theme = theme_index_from_code(app.store.setting("theme", "B"));
    install_current_theme(app);
    app.timers.last_refresh = now;

    // The worker thread gets the job receiver and the message sender; the App keeps the job sender
    // and the message receiver.
    auto [job_sender, job_receiver] = make_channel<WorkerJob>();
    auto [message_sender, message_receiver] = make_channel<WorkerMessage>();
    const ThreadStarter& start = app.services.start_thread;
    const Status started =
        start ? start("pomi-work",
                      [jobs = std::make_shared<Receiver<WorkerJob>>(std::move(job_receiver)),
                       answers = std::move(message_sender), worker = app.services.worker]() {
                          worker_thread(std::move(*jobs), answers, worker);
                      })
              : Status(refuse("스레드를 띄울 수 없어요"));
    if (!started) return fail(started.error().wrapped("작업 스레드: "));
    app.threads.job_sender = std::move(job_sender);
    app.threads.message_receiver = std::move(message_receiver);
    // A worker answer wakes the frame loop instead of waiting for the next frame.
    app.threads.message_receiver.wake_on_send(app.services.wake_frames);

    app.timers.started_at = now;
    app.script.steps = script_steps_from_environment();
    app.script.says_keys = !app.script.steps.empty();

    // A PC clock that went back behind the newest audit row is only pointed out.
    const std::optional<std::string> last = app.store.last_audit_at();
    const std::string stamp = now_text();
    // Only a newer last audit row counts, and equal times pass; the audit row keeps both the last
    // time and the current time.
    if (last && *last > stamp) {
        app.ui.banner = "PC 시계가 뒤로 갔어요 — 마지막 기록 " + first_chars(*last, 16) + ", 지금 " +
                        first_chars(stamp, 16) + ". 시계를 확인하세요.";
        app.store.audit(kWhoAuto, "시계 의심", std::nullopt, *last, stamp, "");
    }

    // A database made new beside daily copies was lost: said first, in red, until dismissed.
    if (const std::optional<std::string>& lost = app.store.made_beside_backups())
        app.ui.banner = app.ui.banner ? *lost + " · " + *app.ui.banner : *lost;

    // Start steps run in registry order, then the first refresh follows.
    for (const Registry::StepFn& step : app.registry.start_steps()) step(app);
    app.refresh_lists();
    // What the start read of the file (the lists, the newest audit row)
    // stays in the file: the pages SQLite cached for it go back before the
    // first frame, as they do when a screen is left.
    app.store.release_cached_pages();
    return app;
}

void App::show_info(std::string text) { show_toast(Toast{std::move(text), clock::mono_millis(), false}); }

void App::show_error(std::string text) { show_toast(Toast{std::move(text), clock::mono_millis(), true}); }

void App::show_toast(Toast toast) {
    // The text is cut before the comparison below, so the same long message matches its earlier,
    // already cut copy.
    toast.text = toast_bounded(toast.text);
    // The current toast is kept below only when its text or its error flag differs and its time
    // has not run out; the same message just replaces it and starts its time anew, and an expired
    // one is dropped.
    if (ui.toast && (ui.toast->text != toast.text || ui.toast->is_error != toast.is_error) &&
        clock::seconds_since(ui.toast->shown_at) < toast_seconds(*ui.toast)) {
        ui.earlier_toasts.push_back(std::move(*ui.toast));
        // The oldest of a long burst go first: the stack stays inside the window.
        if (ui.earlier_toasts.size() > kMaxEarlierToasts) ui.earlier_toasts.erase(ui.earlier_toasts.begin());
    }
    ui.toast = std::move(toast);
}

void App::request_backup(bool timestamped, bool quiet) {
    // A failed send means the worker can take no more jobs.
    if (!threads.job_sender.send(
            BackupJob{store.data_dir(), store.setting("backup_dir2", ""), timestamped, quiet}))
        show_error(std::string("백업 실패: ") + kWorkerGoneText);
}

PrinterTarget App::printer_target() {
    // Without saved settings the printer is COM1 at 9600 baud.
    return PrinterTarget{store.setting("port", "COM1"), parse_baud(store.setting("baud", "9600"))};
}

void App::queue_print(const Printout& printout, std::optional<std::string> success,
                      std::string failure_prefix) {
    Result<std::string> bytes = render_escpos(printout);
    if (!bytes) {
        // Nothing can reach the printer; say so now instead of staying silent.
        show_error(failure_prefix + bytes.error().text());
        return;
    }
    // failure_prefix is copied into the job, not moved, because it is used again when the send
    // fails.
    if (!threads.job_sender.send(PrintJob{printer_target(), std::move(*bytes), std::move(success), failure_prefix}))
        show_error(failure_prefix + kWorkerGoneText);
}

void App::queue_ticket_print(const Park& car, const Printout& printout, std::string success) {
    // For car 3377 with ticket 12 the prefix reads "3377(티켓 12) 입차는 됐어요. 입차표 인쇄 실패: ".
    queue_print(printout, std::move(success), printed_car(car) + " 입차는 됐어요. 입차표 인쇄 실패: ");
}

std::string printed_car(const Park& car) { return car.last4 + "(티켓 " + std::to_string(car.id) + ")"; }

void App::start_master_login(std::string password) {
    // The receiver is present only while a login runs, so a second request is ignored.
    if (threads.login_receiver) return;
    threads.login_receiver.emplace(start_master_login_thread(
        services.start_thread, std::move(password), services.master_login));
    threads.login_receiver->wake_on_send(services.wake_frames);
}

void App::start_update_check() {
    if (threads.update_receiver) return;
    threads.update_receiver.emplace(start_update_check_thread(
        services.start_thread, store.data_dir(), services.check_for_update));
    threads.update_receiver->wake_on_send(services.wake_frames);
    // Records when this check started, and the status line shows "확인하는 중…" until the answer
    // arrives.
    update_state.last_update_check = clock::mono_millis();
    update_state.update_status = kUpdateStatusChecking;
}

std::optional<LoginResult> App::take_login_answer() {
    // The fallback failure is the answer when the thread ended without sending one.
    return poll_single_answer(threads.login_receiver, LoginResult::failure(kLoginLostText));
}

std::optional<UpdateCheckResult> App::take_update_answer() {
    return poll_single_answer(threads.update_receiver,
                              UpdateCheckResult(UpdateFailed{kUpdateLostText}));
}

std::vector<WorkerMessage> App::take_worker_messages() {
    std::vector<WorkerMessage> out;
    // Drains without blocking, stopping at the first empty read.
    while (std::optional<WorkerMessage> message = threads.message_receiver.try_recv().message)
        out.push_back(std::move(*message));
    return out;
}

}  // namespace pomi
