#include "app/script_commands.h"

#include <cstdio>

#include "app/app.h"
#include "app/dialog_context.h"
#include "app/script.h"
#include "core/src/clock.h"

namespace pomi {
namespace {

Screen tab_screen(std::string_view name) {
    if (name == "close") return Screen::Closing;
    if (name == "search") return Screen::Search;
    if (name == "admin") return Screen::Admin;
    return Screen::Home;
}

int theme_of(std::string_view code) {
    if (code == "A") return 2;
    if (code == "C") return 1;
    return 0;
}

}  // namespace

bool script_state_known(const App& app, std::string_view state) {
    return state == "dialog" || state == "toast" || state == "updatechecked" || state == "idle" ||
           app.registry.script_state_test(state) != nullptr;
}

bool script_state_reached(const App& app, std::string_view state) {
    if (state == "dialog") {
        // Seen long enough that its keys count.
        return app.ui.dialog && app.ui.dialog_kind_kept == app.ui.dialog->index() && app.ui.dialog_on_screen_at &&
               clock::mono_millis() - *app.ui.dialog_on_screen_at >= kDialogKeysDelayMillis;
    }
    // A toast shown since the step began (the answer to a login, say).
    if (state == "toast") return app.ui.toast && app.ui.toast->shown_at >= app.script.waiting_since;
    // An update check answered (up to date, failed, or an offer downloaded).
    if (state == "updatechecked") return app.update_state.last_update_check && !app.threads.update_receiver;
    // All background work done: the worker finished every job and its answers
    // are shown, and no login, update check, purge or purge still due runs.
    if (state == "idle") {
        const Threads& threads = app.threads;
        return threads.job_sender.all_taken_and_waiting() && threads.message_receiver.empty() &&
               !threads.login_receiver && !threads.update_receiver && !threads.purge && !app.upkeep.purge_pending;
    }
    const Registry::StateFn* reached = app.registry.script_state_test(state);
    return reached != nullptr && (*reached)(app);
}

void run_script_step(App& app, FrameContext& frame, std::string_view step) {
    const auto [command, argument] = parse_step(step);
    if (command == "key") {
        if (std::optional<Key> key = key_from_name(argument)) app.input.inject_key(*key);
    } else if (command == "tab") {
        app.ui.screen = tab_screen(argument);
    } else if (command == "type") {
        app.input.inject_text(argument);
    } else if (command == "wait") {
        app.script.wait = wait_frames(argument);
    } else if (command == "waitfor") {
        // A state no part of the program knows would never be told: a
        // mistyped one ends the script and the program, and says so.
        if (!script_state_known(app, argument)) {
            std::fprintf(stderr, "script: waitfor:%.*s is no state of this program; the script ends here\n",
                         static_cast<int>(argument.size()), argument.data());
            app.script.steps.clear();
            frame.send(WindowCommand::Close);
            return;
        }
        // A state, not a time: the next step runs once it holds (run_script).
        app.script.waiting_for = std::string(argument);
        app.script.waiting_since = clock::mono_millis();
    } else if (command == "pause") {
        // Real time, not frames: a dialog's keys count only once it has been seen.
        app.script.paused_until = clock::mono_millis() + pause_millis(argument);
    } else if (command == "shot") {
        // A name that would leave the shots folder is not used.
        if (is_safe_shot_name(argument)) {
            app.script.pending_shot = std::string(argument);
            frame.send(WindowCommand::Screenshot);
        }
    } else if (command == "quit") {
        frame.send(WindowCommand::Close);
    } else if (command == "theme") {
        app.actions.push_back(Action::SetTheme{theme_of(argument)});
    } else if (command == "updatecheck") {
        app.start_update_check();
    } else if (command == "applyupdate") {
        app.actions.push_back(Action::ApplyUpdate{});
    } else if (const Registry::ScriptFn* run = app.registry.script_runner(command)) {
        (*run)(app, frame, argument);
    }
}

}  // namespace pomi
