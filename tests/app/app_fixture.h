#pragma once
// An App around a real store in a temporary folder, with the clock fixed at
// 2026-12-11 09:00:00 and a worker whose printer and backup only record what
// they were given. Shared by the tests of the actions and the dialogs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "core/src/clock.h"
#include "platform/threads.h"

namespace pomi::test {

namespace fs = std::filesystem;

// What the fake printer and backup saw, shared with the worker thread.
struct WorkerRecorder {
    std::mutex mutex;
    std::vector<PrinterTarget> targets;
    std::vector<std::string> bytes;
};

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        clock::set_fixed(*clock::wall_from_local("2026-12-11 09:00:00"));
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("pomi-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                std::to_string(::getpid()));
        fs::remove_all(dir_);
        unsetenv("POMI_SCRIPT");
    }
    void TearDown() override {
        clock::use_system();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    AppServices services() {
        AppServices s;
        s.start_thread = platform::start_detached_thread;
        auto rec = recorder_;
        s.worker.send_to_printer = [rec](const PrinterTarget& target, const std::string& bytes) -> Status {
            std::lock_guard lock(rec->mutex);
            rec->targets.push_back(target);
            rec->bytes.push_back(bytes);
            return ok();
        };
        s.worker.backup_database = [](const fs::path& data_dir, const std::string&,
                                      bool) -> Result<std::string> {
            return (data_dir / "backup" / "copy.db").string();
        };
        return s;
    }

    App make_app() {
        Result<Store> store = Store::open(dir_ / "data");
        EXPECT_TRUE(store) << (store ? "" : store.error());
        Result<App> app = App::create(std::move(*store), services());
        EXPECT_TRUE(app);
        return std::move(*app);
    }

    // Waits until every job queued so far is done; returns the worker's
    // answers that came before.
    std::vector<WorkerMessage> drain(App& app) {
        app.threads.job_sender.send(PrintJob{PrinterTarget{}, "", std::string("fence"), ""});
        std::vector<WorkerMessage> before;
        for (int i = 0; i < 5000; ++i) {
            for (WorkerMessage& m : app.take_worker_messages()) {
                if (m.text == "fence") {
                    std::lock_guard lock(recorder_->mutex);
                    recorder_->targets.pop_back();
                    recorder_->bytes.pop_back();
                    return before;
                }
                before.push_back(std::move(m));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ADD_FAILURE() << "the worker did not answer";
        return before;
    }

    std::vector<std::string> printed() {
        std::lock_guard lock(recorder_->mutex);
        return recorder_->bytes;
    }

    // Enters a car through the store (not the dialog) at `in_at`.
    static std::int64_t park(App& app, const std::string& last4, const std::string& in_at,
                             std::size_t store_index = 0, const std::string& plate = "",
                             const std::string& loc = "") {
        Result<std::int64_t> id =
            app.store.insert_entry(last4, plate, app.lists.stores.at(store_index), loc, in_at);
        EXPECT_TRUE(id) << (id ? "" : id.error());
        return id ? *id : 0;
    }

    // Pushes the actions and carries them out as the end of one frame does.
    static void run(App& app, std::vector<Action> actions) {
        for (Action& a : actions) app.actions.push_back(std::move(a));
        app.apply_actions();
    }

    fs::path dir_;
    std::shared_ptr<WorkerRecorder> recorder_ = std::make_shared<WorkerRecorder>();
};

}  // namespace pomi::test
