#pragma once
// The headless frame harness for tests of the window, the panels, the screens
// and the dialogs: a real App around a real store in a temporary folder, run
// frame by frame in an ImGui context without a window (fixed DeltaTime, fixed
// clock), with keyboard and mouse fed through the input layer exactly as the
// real window feeds them.
//
//   AppHarness h;                       // clock fixed at 2026-12-11 09:00:00
//   h.type("1234"); h.press(Key::Enter);
//   h.frame();                          // one App::update
//   EXPECT_EQ(h.actions().size(), 5u);  // queued in that frame, before they ran
//   h.click({1400, 700});               // press and release: two frames
//   h.advance_seconds(5);               // both clocks move on
//
// Threads: the worker, the master login and the update check run on real
// threads with the fakes in `services` (set them before `start`, or pass your
// own AppServices). The features the App is built with go into `registry`
// before `start`. The fonts are built once per test program.
#include "app/app.h"
#include "core/src/clock.h"
#include "platform/threads.h"
#include "ui/fonts.h"
#include "ui/headless_window.h"
#include "tests/support/rest_pointer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pomi::testing {

struct HarnessOptions {
    std::string now = "2026-12-11 09:00:00";   // the wall clock while the test runs
    std::optional<std::string> script;          // POMI_SCRIPT at start; none: unset
    ImVec2 window_size = ImVec2(1600.0f, 900.0f);
};

// One font set per test program: building it takes a moment.
inline FontSet& shared_fonts() {
    static FontSet* fonts = new FontSet();  // never destroyed: contexts may outlive static teardown
    return *fonts;
}

class AppHarness {
public:
    explicit AppHarness(HarnessOptions options = {}) : options_(std::move(options)) {
        clock::set_fixed(*clock::wall_from_local(options_.now));
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("pomi-frame-" + std::string(info ? info->test_suite_name() : "t") + "-" +
                std::string(info ? info->name() : "t") + "-" + std::to_string(::getpid()) + "-" +
                std::to_string(next_number()));
        std::filesystem::remove_all(dir_);
        services.start_thread = platform::start_detached_thread;
        services.worker.send_to_printer = [](const PrinterTarget&, const std::string&) -> Status { return ok(); };
        services.worker.backup_database = [](const std::filesystem::path&, std::string_view,
                                             bool) -> Result<BackupReport> { return BackupReport{{"copy"}, {}}; };
    }

    ~AppHarness() {
        window_.reset();
        app_.reset();
        clock::use_system();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Each harness of a test gets a folder of its own: several may be alive at
    // once, and a thread of one may still be letting go of its file.
    static int next_number() {
        static int number = 0;
        return ++number;
    }

    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    // The services and features App::create gets; change them before the first frame.
    AppServices services;
    Registry registry;

    // Runs the master login and the update check on the calling thread, so
    // that their answer is waiting when the next frame polls (the worker
    // still gets a thread of its own).
    void answer_at_once() {
        services.start_thread = [](const std::string& name, std::function<void()> body) -> Status {
            if (name == "pomi-work") return platform::start_detached_thread(name, std::move(body));
            body();
            return ok();
        };
    }

    // Opens the store and builds the App (done by the first frame when not called).
    App& start() {
        if (app_) return *app_;
        if (options_.script) {
            setenv("POMI_SCRIPT", options_.script->c_str(), 1);
        } else {
            unsetenv("POMI_SCRIPT");
        }
        Result<Store> store = Store::open(data_dir());
        if (!store) {
            ADD_FAILURE() << store.error().text();
            std::abort();
        }
        Result<App> made = App::create(std::move(*store), services, registry);
        unsetenv("POMI_SCRIPT");
        if (!made) {
            ADD_FAILURE() << made.error().text();
            std::abort();
        }
        app_ = std::make_unique<App>(std::move(*made));
        window_ = std::make_unique<HeadlessWindow>(shared_fonts(), app_->input, [this](FrameContext& frame) {
            // App::update, with the queue kept as the frame leaves it, just
            // before the actions are carried out.
            app_->update_and_draw(frame);
            actions_ = app_->actions;
            app_->apply_actions();
        }, options_.window_size);
        return *app_;
    }

    App& app() { return start(); }
    HeadlessWindow& window() {
        start();
        return *window_;
    }
    std::filesystem::path dir() const { return dir_; }
    std::filesystem::path data_dir() const { return dir_ / "data"; }

    // Input for the next frame.
    void type(std::string_view text) { window().type(text); }
    void press(Key key, bool repeat = false) { window().press(key, repeat); }
    void paste(std::string_view text) { window().paste(text); }

    // Runs frames; the number of frames run so far.
    int frame() {
        actions_.clear();
        return window().frame();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    // Press and release at `pos`, the pointer first resting there as a
    // person's does (tests/support/rest_pointer.h): two frames. The actions
    // of the release frame are kept.
    void click(ImVec2 pos) {
        rest_pointer_on(pos);
        window().mouse_to(pos);
        window().mouse_button(true);
        frame();
        window().mouse_button(false);
        frame();
    }

    // The actions queued in the last frame, as they stood before App::apply_actions.
    const std::vector<Action>& actions() const { return actions_; }

    // Moves the fixed wall clock and the monotonic clock on together.
    void advance_seconds(double seconds) { clock::advance(static_cast<std::int64_t>(seconds * 1000.0)); }

private:
    HarnessOptions options_;
    std::filesystem::path dir_;
    std::unique_ptr<App> app_;
    std::unique_ptr<HeadlessWindow> window_;
    std::vector<Action> actions_;
};

}  // namespace pomi::testing
