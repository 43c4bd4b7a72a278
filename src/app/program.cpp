#include "app/program.h"

#include "app/app.h"
#include "app/left_notice.h"
#include "app/online_services.h"
#include "app/startup.h"
#include "online/update_cleanup.h"
#include "platform/command_line.h"
#include "platform/exe_path.h"
#include "platform/instance_lock.h"
#include "platform/message_box.h"
#include "platform/new_file.h"
#include "platform/threads.h"
#include "printout/printer_transport.h"
#include "store/backup.h"
#include "store/owner_only_layer.h"
#include "store/store.h"
#include "ui/fonts.h"
#include "ui/window.h"

#include <imgui.h>

#include <cstdio>
#include <memory>
#include <thread>

namespace pomi {
namespace {

AppServices real_services(const ProgramParts& parts, const std::optional<std::filesystem::path>& executable) {
    AppServices services;
    add_online_services(services, parts.online, executable);
    services.start_thread = platform::start_detached_thread;
    services.worker.send_to_printer = [](const PrinterTarget& target, const std::string& bytes) {
        return send_to_printer(target, bytes);
    };
    services.worker.backup_database = run_backup;
    services.wake_frames = wake_window;
    return services;
}

// Ends the process with `code`. A scripted run says so first: a test under
// Wine reads the code from this line when Wine's server killed the rest of the
// process on a busy machine, before it could end by itself.
[[noreturn]] void end_program(int code) {
    if (platform::environment_text("POMI_SCRIPT")) std::fprintf(stderr, "script: exit %d\n", code);
    platform::finish_process(code);
}

[[noreturn]] void warn_and_end(const std::string& text) {
    platform::show_warning_box(text);
    end_program(0);
}

}  // namespace

void run_program(int argc, const char* const* argv, const ProgramParts& parts) {
    // Before any database is opened: without the owner-only layer the records'
    // side files would take the folder's access.
    if (Status layer = sql::prepare_owner_only_layer(); !layer) warn_and_end(layer.error().text());
    const bool updated = has_updated_flag(platform::program_arguments(argc, argv));
    // The executable's path is read once: an update replaces that file.
    const std::optional<std::filesystem::path> executable = platform::executable_path();
    const std::filesystem::path data = data_folder_beside(executable);
    // Folders an earlier version made open to everyone are the owner's alone
    // again before anything in them is opened: until then another account
    // could have put a pipe or a link at a name this start opens.
    for (const std::filesystem::path& folder : {data, backup_folder(data), data / "update"})
        platform::make_folder_private_again(folder);
    // A data folder whose path is too long for the records is refused
    // before its lock or the folder itself is made.
    if (Status fits = data_folder_fits(data); !fits) warn_and_end(store_open_failure_text(fits.error(), data));
    // The data folder holds a lock of its own, and is made only once this
    // copy holds the session's lock: a copy refused leaves nothing behind.
    bool said_waiting = false;
    const Result<bool> locked = acquire_with_retry(
        updated, [&] { return platform::try_single_instance(data); },
        [&] { return platform::another_copy_ending(data); },
        [&](std::chrono::milliseconds ms) {
            if (!said_waiting) std::fprintf(stderr, "%s\n", kWaitingForOldCopyText);
            said_waiting = true;
            std::this_thread::sleep_for(ms);
        });
    if (!locked) warn_and_end(lock_failure_text(locked.error(), data));  // no lock file could be made: say why
    if (!*locked) warn_and_end(kAlreadyRunningText);

    Result<Store> store = Store::open(data);
    if (!store) warn_and_end(store_open_failure_text(store.error(), data));
    cleanup_after_update(data);

    static FontSet fonts;  // built by the window runner while the window opens

    std::unique_ptr<App> app;
    const Status window = run_window(WindowOptions{}, fonts, [&]() -> WindowClient {
        apply_spacing(ImGui::GetStyle());
        Result<App> made = App::create(std::move(*store), real_services(parts, executable), parts.registry);
        if (!made) {
            // The worker thread could not start: no box, the error on standard error.
            std::fprintf(stderr, "%s\n", made.error().text().c_str());
            end_program(1);
        }
        app = std::make_unique<App>(std::move(*made));
        // What the copy before this one could not show before it ended.
        show_left_notice(*app);
        return WindowClient{[&](FrameContext& frame) { app->update(frame); }, &app->input, parts.presented};
    });
    // Drop the App (its job sender ends the worker) and the window; queued
    // receipts and backups get a bounded time to finish. Once the worker has
    // ended nothing touches the records: the locks go, so that a new copy (the
    // update's, or one started by hand) need not wait for the box below. Then
    // end without exit-time destructors: background threads may still run.
    Receiver<WorkerMessage> answers = app ? std::move(app->threads.message_receiver) : Receiver<WorkerMessage>();
    app.reset();
    const WorkerEnd end = wait_for_worker(answers, kWorkerShutdownWait);
    if (end.finished) platform::release_single_instance();
    // After an update the new copy waits for this one: what is left to say is
    // left for it to show, and no box of this copy stands in front of it.
    const bool handing_over = platform::ending_mark_held();
    if (const std::optional<std::string> box = hand_end_text_to_new_copy(worker_end_text(end), handing_over, data)) {
        // Left nowhere else: shown here. Once the worker has ended the new copy
        // need not wait behind the box; while it may still write, it must.
        if (end.finished) platform::drop_ending_mark();
        fonts.build();
        platform::show_warning_box(*box);
    }
    if (!window) {
        fonts.build();  // the atlas threads have ended before the box
        warn_and_end(window_failure_text(window.error().text()));
    }
    // The mark goes with this process: once the update's new copy holds the
    // lock, so that a copy started by hand meanwhile finds that one running.
    if (end.finished && platform::ending_mark_held()) {
        wait_for_successor([&] { return platform::another_copy_running(data); },
                           [](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); }, kSuccessorWait);
    }
    end_program(0);
}

}  // namespace pomi
