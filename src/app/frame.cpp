// App::update: one frame of the window, always in the same order.
#include "app/app.h"

#include "app/modal_layer.h"
#include "app/panels.h"
#include "app/script_commands.h"
#include "app/startup.h"
#include "core/src/clock.h"
#include "core/src/typed_limits.h"
#include "platform/free_memory.h"
#include "platform/new_file.h"
#include "platform/utf8_path.h"
#include "ui/screen_image.h"
#include "ui/scroll_guard.h"
#include "ui/theme_palette.h"
#include "ui/toast.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <variant>

namespace pomi {
namespace {

constexpr std::int64_t kRefreshSeconds = 30;
constexpr std::int64_t kFirstUpdateCheckSeconds = 31;
constexpr std::int64_t kUpdateCheckSeconds = 21601;

bool maximise_frame(std::uint64_t frame) { return frame == 3 || frame == 15 || frame == 40; }

void save_screenshot(App& app, const ScreenImage& image) {
    std::optional<std::string> name = std::exchange(app.script.pending_shot, std::nullopt);
    if (!name) return;  // nobody asked for this one
    const std::filesystem::path folder = shots_folder_of(app.store.data_dir());
    (void)platform::make_private_folders(folder);
    write_bmp(folder / platform::utf8_path(*name + ".bmp"), image);  // a failure is silent
}

// How long a `waitfor` step waits at most: then it says so and the script goes on.
constexpr std::int64_t kWaitForCeilingMillis = 300'000;

void run_script(App& app, FrameContext& frame) {
    if (app.script.steps.empty()) return;
    frame.request_repaint();
    if (clock::mono_millis() < app.script.paused_until) return;
    if (!app.script.waiting_for.empty()) {
        if (!script_state_reached(app, app.script.waiting_for)) {
            if (clock::mono_millis() - app.script.waiting_since < kWaitForCeilingMillis) return;
            // With what the attendant would have read last, for whoever reads the test's output.
            std::fprintf(stderr, "script: waitfor:%s not reached in %lld s; last message: %s\n",
                         app.script.waiting_for.c_str(), static_cast<long long>(kWaitForCeilingMillis / 1000),
                         app.ui.toast ? app.ui.toast->text.c_str() : "(none)");
        } else if (app.script.waiting_for == "updatechecked") {
            std::fprintf(stderr, "script: update check: %s\n", app.update_state.update_status.c_str());
        }
        app.script.waiting_for.clear();
    }
    if (app.script.wait != 0 || app.script.pending_shot) {
        if (app.script.wait != 0) --app.script.wait;
        return;
    }
    const std::string step = std::move(app.script.steps.front());
    app.script.steps.erase(app.script.steps.begin());
    run_script_step(app, frame, step);
    if (app.script.wait == 0) app.script.wait = 6;
}

// What a screen read and let go when it was left: SQLite's cached pages of
// this connection and the heap pages the allocator still holds.
void give_back_memory(App& app) {
    app.store.release_cached_pages();
    platform::return_free_memory();
}

void update_timer(App& app) {
    const bool due = app.update_state.last_update_check
                         ? clock::seconds_since(*app.update_state.last_update_check) >= kUpdateCheckSeconds
                         : clock::seconds_since(app.timers.started_at) >= kFirstUpdateCheckSeconds;
    if (due && !app.update_state.update_offer && app.script.steps.empty()) app.start_update_check();
}

void update_answer(App& app) {
    std::optional<UpdateCheckResult> answer = app.take_update_answer();
    if (!answer) return;
    const std::string when = format_local(clock::wall_seconds(), "%m-%d %H:%M");
    std::visit(overloaded{
                   [&](UpdateUpToDate&) { app.update_state.update_status = when + " 최신이에요"; },
                   [&](UpdateFailed& f) { app.update_state.update_status = when + " " + f.error; },
                   [&](UpdateDownloaded& d) {
                       app.update_state.update_status = when + " 새 판 " + d.offer.version + " 받음";
                       app.update_state.update_offer = std::move(d.offer);
                   },
               },
               *answer);
}

// The open dialog is on the screen once the frame that first showed it is.
// A test script is told when, and when each key the dialog gets came.
void dialog_on_screen(App& app, const FrameContext& frame) {
    if (!app.ui.dialog) return;
    if (!app.ui.dialog_on_screen_at && app.ui.dialog_drawn && frame.last_frame_shown_at) {
        app.ui.dialog_on_screen_at = frame.last_frame_shown_at;
        if (app.script.says_keys)
            std::fprintf(stderr, "script: dialog on screen at %lld after %d timer wakes\n",
                         static_cast<long long>(*app.ui.dialog_on_screen_at), frame.last_frame_timer_wakes);
    }
    if (!app.script.says_keys) return;
    for (const KeyPress& press : app.input.keys()) {
        std::fprintf(stderr, "script: key %s%s at %lld\n", key_name(press.key).c_str(), press.repeat ? " repeat" : "",
                     static_cast<long long>(press.typed_at));
    }
}

void keys_to_actions(App& app) {
    // A typed or pasted character the fields cannot keep is refused aloud, whatever has the focus.
    if (const std::optional<char32_t> unkept = app.input.unkept_input())
        app.show_error(unkept_character_name(*unkept) + "는 쓸 수 없어서 넣지 않았어요");
    if (app.ui.dialog) return;
    app.ui.keys_typed_ahead = false;  // kept for the dialog of the last frame's Enter only
    if (app.input.focus_at_start()) return;
    // The keypad's digits, Backspace and Escape act in the order typed, up to
    // the first fresh Enter, which confirms: held after a save, its repeats
    // would open the exit dialog of the car just entered. What a slow frame
    // gathered after that Enter was typed for the dialog it opens, before it
    // could be seen: it goes to no keypad, and the dialog says it ignored it.
    const std::vector<KeyPress>& keys = app.input.keys();
    std::size_t text_done = 0;
    const auto digits_until = [&](std::size_t text_end) {
        const std::string typed = app.input.typed_digits(text_end);
        const std::string before = app.input.typed_digits(text_done);
        for (char digit : std::string_view(typed).substr(before.size())) app.actions.push_back(Action::Digit{digit});
        text_done = std::max(text_done, text_end);
    };
    for (auto press = keys.begin(); press != keys.end(); ++press) {
        digits_until(press->text_before);
        if (press->key == Key::Backspace) app.actions.push_back(Action::Backspace{});
        if (press->key == Key::Escape) app.actions.push_back(Action::Clear{});
        if (press->key != Key::Enter || press->repeat) continue;
        app.actions.push_back(Action::Confirm{});
        app.ui.keys_typed_ahead = std::next(press) != keys.end() || press->text_before < app.input.text().size();
        return;
    }
    digits_until(app.input.text().size());
}

// The toasts whose time is over go; an older one still waiting takes the
// newest one's place.
void expire_toasts(App& app) {
    const auto over = [](const Toast& t) { return clock::seconds_since(t.shown_at) >= toast_seconds(t); };
    std::erase_if(app.ui.earlier_toasts, over);
    if (app.ui.toast && over(*app.ui.toast)) {
        app.ui.toast.reset();
        if (!app.ui.earlier_toasts.empty()) {
            app.ui.toast = std::move(app.ui.earlier_toasts.back());
            app.ui.earlier_toasts.pop_back();
        }
    }
}

// The strip takes its room while a toast stands. Once the last one has gone
// the room goes back to the screen, but not while a list (or the screen
// itself) is scrolled so near its end that growing would pull its rows down
// under the pointer: then it waits until the list is scrolled up or changes.
void keep_or_give_back_strip(App& app) {
    app.ui.toast_strip_kept =
        app.ui.toast.has_value() ||
        (app.ui.toast_strip_kept && growing_moves_contents(kCentralPanelName, toast_strip_height()));
}

// Where the toasts stand in this frame: the newest on top of the older ones,
// each at its place beside the one before it. The older ones the window has
// no room for wait, their time held, until the newer ones leave them room.
std::vector<PlacedToast> toasts_this_frame(App& app) {
    if (!app.ui.toast) return {};
    std::vector<const Toast*> stack;
    for (const Toast& earlier : app.ui.earlier_toasts) stack.push_back(&earlier);
    stack.push_back(&*app.ui.toast);
    std::vector<PlacedToast> shown = place_toasts(stack, toast_strip(app));
    const std::size_t held = std::min(stack.size() - shown.size(), app.ui.earlier_toasts.size());
    for (std::size_t i = 0; i < held; ++i) app.ui.earlier_toasts[i].shown_at = clock::mono_millis();
    // Over a dialog with no room for any, the newest waits too.
    if (shown.empty()) app.ui.toast->shown_at = clock::mono_millis();
    return shown;
}

}  // namespace

// How long a dialog that is open but not yet seen asks for frames back to
// back: one the toolkit never shows (under a popup of its own) stops asking.
constexpr std::int64_t kDialogShowingMillis = 2000;

void App::update(FrameContext& frame) {
    update_and_draw(frame);
    // The queued actions, always last; an applied update closes the window.
    const bool acted = !actions.empty();
    apply_actions();
    let_go_of_gone_dialog(*this);
    if (ui.close_requested) frame.send(WindowCommand::Close);
    // What the actions changed is drawn in the next frame, and a dialog gets
    // frames until the first one that shows it is on the screen (the toolkit
    // measures a new window in a frame that shows nothing of it): neither
    // waits for the idle timer, whatever the input that asked for it.
    const bool dialog_coming = ui.dialog && !ui.dialog_on_screen_at &&
                               clock::mono_millis() - ui.dialog_shown_at < kDialogShowingMillis;
    if (acted || dialog_coming) frame.request_repaint();
}

void App::update_and_draw(FrameContext& frame) {
    // Update counter; the window is asked to maximise in updates 3, 15 and 40 only.
    ++ui.updates_run;
    if (maximise_frame(ui.updates_run)) frame.send(WindowCommand::Maximise);
    // Screenshots taken after the last frame.
    for (const ScreenImage& image : frame.images) save_screenshot(*this, image);
    // One step of the test script when its turn comes.
    run_script(*this, frame);
    // Clocks, timers and toasts move on without input.
    frame.request_repaint_after(1.0);
    // The periodic list refresh when it is due, which reads the data stamp of
    // other connections' commits; this connection's own changes count at once
    // (App::data_stamp).
    if (clock::seconds_since(timers.last_refresh) >= kRefreshSeconds) refresh_if_changed();
    // The retention purge waits for the first frame to be on screen.
    if (ui.updates_run > 1) purge_step();
    // Update timer and the answers of the background threads.
    update_timer(*this);
    update_answer(*this);
    for (WorkerMessage& message : take_worker_messages()) {
        show_toast(Toast{std::move(message.text), clock::mono_millis(), !message.ok});
    }
    // The features' own steps: their thread answers, locks, timers and loads
    // (and a left screen's data let go).
    for (const Registry::StepFn& step : registry.update_steps()) step(*this);
    if (ui.screen != upkeep.shown_screen) {
        upkeep.shown_screen = ui.screen;
        give_back_memory(*this);
    }
    // Keys become actions while nothing else takes them.
    dialog_on_screen(*this, frame);
    keys_to_actions(*this);
    // Panels, the open dialog over them, the toasts over everything: where
    // they stand depends on what the screen and the dialog laid out.
    expire_toasts(*this);
    keep_or_give_back_strip(*this);
    set_dialog_backdrop();
    draw_panels(*this);
    modal_dialog_layer(*this);
    const std::vector<PlacedToast> toasts = toasts_this_frame(*this);
    draw_toasts(toasts, theme_palette(ui.theme));
}

}  // namespace pomi
