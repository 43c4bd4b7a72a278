#include "app/app.h"

#include <utility>

#include "app/settings_read.h"
#include "core/src/clock.h"
#include "core/src/text.h"

namespace pomi {

App::App(AppServices services_in) : services(std::move(services_in)) {}

Result<App> App::create(AppServices services_in) {
    App app(std::move(services_in));
    const Instant now = clock::mono_millis();
    const std::string today = today_text();

    app.timers.last_refresh = now;
    app.ui.closing_date = local_today();
    app.session.admin_activity = now;
    app.forms.log_from = today;
    app.forms.log_to = today;

    auto [job_sender, job_receiver] = make_channel<WorkerJob>();
    auto [message_sender, message_receiver] = make_channel<WorkerMessage>();
    const ThreadStarter& start = app.services.start_thread;
    const Status started =
        start ? start("pomi-work",
                      [jobs = std::make_shared<Receiver<WorkerJob>>(std::move(job_receiver)),
                       answers = std::move(message_sender), worker = app.services.worker]() {
                          worker_thread(std::move(*jobs), answers, worker);
                      })
              : Status(fail("스레드를 띄울 수 없어요"));
    if (!started) return fail("작업 스레드: " + started.error());
    app.threads.job_sender = std::move(job_sender);
    app.threads.message_receiver = std::move(message_receiver);

    app.timers.started_at = now;
    app.script.steps = script_steps_from_environment();

    return app;
}

void App::show_info(std::string text) {
    ui.toast = Toast{std::move(text), clock::mono_millis(), false};
}

void App::show_error(std::string text) {
    ui.toast = Toast{std::move(text), clock::mono_millis(), true};
}

void App::queue_print_bytes(std::string bytes, std::optional<std::string> success,
                            std::string failure_prefix) {
    threads.job_sender.send(
        PrintJob{PrinterTarget{}, std::move(bytes), std::move(success), std::move(failure_prefix)});
}

void App::start_master_login(std::string password) {
    if (threads.login_receiver) return;
    threads.login_receiver.emplace(start_master_login_thread(
        services.start_thread, std::move(password), services.master_login));
}

void App::start_update_check() {
    if (threads.update_receiver) return;
    threads.update_receiver.emplace(start_update_check_thread(
        services.start_thread, std::filesystem::path("data"), services.check_for_update));
    update_state.last_update_check = clock::mono_millis();
    update_state.update_status = kUpdateStatusChecking;
}

std::optional<LoginResult> App::take_login_answer() {
    return poll_single_answer(threads.login_receiver, LoginResult::failure(kLoginLostText));
}

std::optional<UpdateCheckResult> App::take_update_answer() {
    return poll_single_answer(threads.update_receiver,
                              UpdateCheckResult(UpdateFailed{kUpdateLostText}));
}

std::vector<WorkerMessage> App::take_worker_messages() {
    std::vector<WorkerMessage> out;
    while (std::optional<WorkerMessage> message = threads.message_receiver.try_recv().message)
        out.push_back(std::move(*message));
    return out;
}

}  // namespace pomi
