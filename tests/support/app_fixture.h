#pragma once
// An App around a real store in a fresh temporary folder, with the clock fixed
// and a worker whose printer records the bytes it is sent; the features a
// test needs are registered by `register_features`. Shared by the tests of
// the shell's dialog layer and of the features' actions and dialogs.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/app.h"
#include "core/src/clock.h"
#include "platform/threads.h"
#include "tests/support/temp_dir.h"

namespace pomi::test {

class AppFixture : public ::testing::Test {
protected:
    struct Printer {
        std::mutex mutex;
        std::vector<std::string> jobs;
        std::optional<std::string> failure;  // the error every job gets, when set
    };

    void SetUp() override {
        set_now("2026-12-11 10:00:00");
        unsetenv("POMI_SCRIPT");
        dir_ = test::unique_temp_path("pomi-desk");
        std::filesystem::remove_all(dir_);
        Result<Store> store = Store::open(dir_ / "data");
        ASSERT_TRUE(store) << store.error().text();

        AppServices services;
        services.start_thread = platform::start_detached_thread;
        services.worker.send_to_printer = [printer = printer_](const PrinterTarget&,
                                                               const std::string& bytes) -> Status {
            std::lock_guard lock(printer->mutex);
            printer->jobs.push_back(bytes);
            if (printer->failure) return refuse(*printer->failure);
            return ok();
        };
        services.worker.backup_database = [](const std::filesystem::path&, std::string_view,
                                             bool) -> Result<BackupReport> { return BackupReport{{"copy"}, {}}; };
        Registry registry;
        register_features(registry);
        Result<App> app = App::create(std::move(*store), std::move(services), std::move(registry));
        ASSERT_TRUE(app) << app.error().text();
        app_.emplace(std::move(*app));
    }

    // The features the App is built with; none in the shell's own tests.
    virtual void register_features(Registry&) {}

    void TearDown() override {
        app_.reset();
        clock::use_system();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    static void set_now(const std::string& stamp) {
        const std::optional<std::int64_t> wall = clock::wall_from_local(stamp);
        ASSERT_TRUE(wall) << stamp;
        clock::set_fixed(*wall);
    }

    App& app() { return *app_; }
    Store& store() { return app_->store; }

    // The active store of that name.
    StoreRow store_named(const std::string& name) {
        for (const StoreRow& row : app().lists.stores)
            if (row.policy.name == name) return row;
        ADD_FAILURE() << "no store " << name;
        return {};
    }

    // A car parked at `in_at` in the store of that name; its record as read back.
    Park park_car(const std::string& last4, const std::string& in_at, const std::string& store_name = "공예관",
                  const std::string& plate = "", const std::string& loc = "") {
        Result<std::int64_t> id = store().insert_entry(last4, plate, store_named(store_name), loc, in_at);
        EXPECT_TRUE(id) << (id ? "" : id.error().text());
        std::optional<Park> car = id ? store().park_by_id(*id) : std::nullopt;
        EXPECT_TRUE(car);
        app().refresh_lists();
        return car.value_or(Park{});
    }

    Park reread(const Park& car) { return store().park_by_id(car.id).value_or(Park{}); }

    // The exit dialog as the desk opens it for a car, without opening it.
    std::string toast() const { return app_->ui.toast ? app_->ui.toast->text : std::string(); }
    bool toast_is_error() const { return app_->ui.toast && app_->ui.toast->is_error; }

    // Waits until the worker has done every job queued so far; its answers.
    std::vector<WorkerMessage> drain_worker() {
        app().threads.job_sender.send(BackupJob{dir_, "", false, false});
        std::vector<WorkerMessage> before;
        for (int i = 0; i < 5000; ++i) {
            for (WorkerMessage& m : app().take_worker_messages()) {
                if (m.text.starts_with("백업했어요")) return before;
                before.push_back(std::move(m));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ADD_FAILURE() << "the worker did not answer";
        return before;
    }
    std::vector<std::string> printed() {
        std::lock_guard lock(printer_->mutex);
        return printer_->jobs;
    }
    void fail_printer(std::string error) {
        std::lock_guard lock(printer_->mutex);
        printer_->failure = std::move(error);
    }

    std::shared_ptr<Printer> printer_ = std::make_shared<Printer>();
    std::filesystem::path dir_;
    std::optional<App> app_;
};

}  // namespace pomi::test
