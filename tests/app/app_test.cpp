// The application state built around a real store in a temporary folder,
// with a fixed clock and a worker whose printer and backup are fakes.
#include "app/app.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "core/src/clock.h"
#include "platform/threads.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace pomi {
namespace {

namespace fs = std::filesystem;

// What the fake printer and backup saw, shared with the worker thread.
struct Recorder {
    // The mutex guards all three vectors, because the worker thread appends to them while the test
    // thread reads them.
    std::mutex mutex;
    std::vector<PrinterTarget> targets;
    std::vector<std::string> bytes;
    // Each call to the fake backup is recorded here as a BackupJob, with its last field always
    // false.
    std::vector<BackupJob> backups;
};

// Each test gets a folder named after the test, a clock fixed at 2026-12-11 09:00:00, and fakes
// that write into recorder_. Stores and Apps made by the test all open the same dir_/data folder.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is fixed before any store or App exists, so stamps and the business date are
        // known in advance. TearDown puts the system clock back.
        clock::set_fixed(*clock::wall_from_local("2026-12-11 09:00:00"));
        dir_ = test::unique_temp_path(std::string("pomi-app-") +
                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // This clears leftovers of an earlier run, so Store::open starts from an empty folder.
        fs::remove_all(dir_);
        // POMI_SCRIPT is cleared so a script in the environment cannot reach app.script.
        // ThemeAndScriptAreReadAtStart sets it itself and clears it again.
        unsetenv("POMI_SCRIPT");
    }
    void TearDown() override {
        clock::use_system();
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Tests open the store directly to seed settings or rows, and end it by scope before make_app
    // opens the same folder.
    Store open_store() {
        Result<Store> store = Store::open(dir_ / "data");
        EXPECT_TRUE(store) << (store ? "" : store.error().text());
        return std::move(*store);
    }

    AppServices services() {
        AppServices s;
        s.start_thread = platform::start_detached_thread;
        // The lambdas hold their own copy of the shared_ptr, so the recorder lives as long as the
        // worker keeps the services.
        auto rec = recorder_;
        s.worker.send_to_printer = [rec](const PrinterTarget& target,
                                         const std::string& bytes) -> Status {
            std::lock_guard lock(rec->mutex);
            rec->targets.push_back(target);
            rec->bytes.push_back(bytes);
            return ok();
        };
        // The fake records its arguments and reports one copy at data_dir/backup/copy.db.
        // BackupNowUsesTheSecondFolderSavedLast expects that path in its answer.
        s.worker.backup_database = [rec](const fs::path& data_dir, std::string_view second,
                                         bool timestamped) -> Result<BackupReport> {
            std::lock_guard lock(rec->mutex);
            rec->backups.push_back(BackupJob{data_dir, std::string(second), timestamped, false});
            return BackupReport{{data_dir / "backup" / "copy.db"}, {}};
        };
        return s;
    }

    App make_app() {
        Result<App> app = App::create(open_store(), services());
        EXPECT_TRUE(app);
        return std::move(*app);
    }

    // Sends a print job with a success text and waits for its answer: every
    // job queued before it is then done. Returns the answers before the fence.
    std::vector<WorkerMessage> drain(App& app) {
        // The fence goes through the fake printer like any job, which is why its target and bytes
        // are popped again below.
        app.threads.job_sender.send(PrintJob{PrinterTarget{}, "", std::string("fence"), ""});
        std::vector<WorkerMessage> before;
        // This polls every 1 ms for up to 120 s. Answers that arrive before the fence are kept in
        // arrival order.
        const bool fenced = testing::wait_until(
            [&] {
                for (WorkerMessage& m : app.take_worker_messages()) {
                    if (m.text == "fence") {
                        // Popping the fence's own print leaves the recorder holding only the
                        // prints the test asked for.
                        std::lock_guard lock(recorder_->mutex);
                        recorder_->targets.pop_back();
                        recorder_->bytes.pop_back();
                        return true;
                    }
                    before.push_back(std::move(m));
                }
                return false;
            },
            std::chrono::seconds(120), std::chrono::milliseconds(1));
        if (!fenced) ADD_FAILURE() << "the worker did not answer";
        return before;
    }

    // Starts the pending retention purge and waits for its answer, as the
    // frames after the first do.
    static void finish_purge(App& app) {
        // purge_step returns true while the purge is still running, and each pass stands for one
        // frame. The cap of 10000 waits is about 10 s, and ASSERT_LT ends this helper if it is
        // reached.
        for (int waits = 0; app.purge_step(); ++waits) {
            ASSERT_LT(waits, 10000);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // The count is read under the lock, because the worker may be appending to it.
    std::size_t backups_seen() {
        std::lock_guard lock(recorder_->mutex);
        return recorder_->backups.size();
    }

    fs::path dir_;
    std::shared_ptr<Recorder> recorder_ = std::make_shared<Recorder>();
};

// On the first build, data_generation is 1 and today comes from the fixed clock. The three default
// stores fill all three lists, and the script wait is 20.
TEST_F(AppTest, StartsWithLoadedListsAndOneQuietDailyBackup) {
    App app = make_app();
    EXPECT_EQ(app.lists.data_generation, 1u);
    EXPECT_EQ(app.lists.today, "2026-12-11");
    EXPECT_EQ(app.lists.stores.size(), 3u);  // the default stores
    EXPECT_EQ(app.lists.today_totals.size(), 3u);
    EXPECT_EQ(app.lists.all_stores.size(), 3u);
    EXPECT_EQ(app.update_state.update_status, "아직 확인 안 함");
    EXPECT_EQ(app.script.wait, 20u);
    EXPECT_FALSE(app.ui.banner);

    // The daily backup follows the purge, which waits for the frames.
    EXPECT_TRUE(app.upkeep.purge_pending);
    // Draining before finish_purge shows that no backup is queued while the purge is still
    // pending.
    drain(app);
    EXPECT_EQ(backups_seen(), 0u);
    finish_purge(app);
    EXPECT_TRUE(drain(app).empty());  // quiet: no answer on success
    std::lock_guard lock(recorder_->mutex);
    ASSERT_EQ(recorder_->backups.size(), 1u);
    EXPECT_EQ(recorder_->backups[0].data_dir, dir_ / "data");
    EXPECT_FALSE(recorder_->backups[0].timestamped);
}

TEST_F(AppTest, EachNewBusinessDatePurgesOnceAndQueuesOneQuietBackup) {
    // A cancelled entry that the purge removes once its date is old enough.
    const auto old_record = [](Store& store, const char* in_at) {
        // Every old record goes to the first store row that the store returns.
        const StoreRow row = store.stores(false).front();
        const Result<std::int64_t> id = store.insert_entry("1234", "", row, "", in_at);
        EXPECT_TRUE(id);
        EXPECT_TRUE(store.void_entry(*store.park_by_id(*id), "번호 잘못 침"));
        return *id;
    };
    std::int64_t first = 0;
    {
        Store store = open_store();
        ASSERT_TRUE(store.set_setting("keep_days", "abc"));  // unreadable: 365 days
        first = old_record(store, "2025-12-10 10:00:00");
    }
    App app = make_app();
    // The record is still there right after create, because the purge only runs in finish_purge.
    EXPECT_TRUE(app.store.park_by_id(first));  // the purge waits for the frames
    finish_purge(app);
    EXPECT_FALSE(app.store.park_by_id(first));
    drain(app);
    // Exactly one backup follows the first purge.
    ASSERT_EQ(backups_seen(), 1u);

    // 366 days old on the next date, 365 today: the same-date refresh keeps it.
    const std::int64_t second = old_record(app.store, "2025-12-11 10:00:00");
    // 31'000 ms is 31 s, so the date is still 2026-12-11. The refresh therefore neither purges nor
    // backs up, and it only moves data_generation from 1 to 2.
    clock::advance(31'000);
    app.refresh_lists();
    drain(app);
    EXPECT_TRUE(app.store.park_by_id(second));
    EXPECT_EQ(backups_seen(), 1u);
    EXPECT_EQ(app.lists.data_generation, 2u);
    EXPECT_EQ(app.timers.last_refresh, clock::mono_millis());

    // 23:59:59 is still the same date; a second later it is not.
    clock::set_fixed(*clock::wall_from_local("2026-12-11 23:59:59"), clock::mono_millis());
    app.refresh_lists();
    drain(app);
    EXPECT_TRUE(app.store.park_by_id(second));
    EXPECT_EQ(backups_seen(), 1u);
    // This moves to 2026-12-12 00:00:00. The 2025-12-11 record is now 366 days old, and the purge
    // removes it.
    clock::advance(1000);
    app.refresh_lists();
    finish_purge(app);
    EXPECT_FALSE(app.store.park_by_id(second));
    // A second refresh on the same new date starts no new purge and no second backup. Each
    // refresh_lists call adds one to the generation: 1 at start, then 2, 3, 4 and 5.
    app.refresh_lists();
    finish_purge(app);
    drain(app);
    EXPECT_EQ(backups_seen(), 2u);
    EXPECT_EQ(app.lists.today, "2026-12-12");
    EXPECT_EQ(app.lists.data_generation, 5u);
}

// refresh_if_changed reloads only when the store's data or the business date changed.
TEST_F(AppTest, ThePeriodicRefreshSeesOwnWritesAndANewDate) {
    App app = make_app();
    finish_purge(app);
    const std::uint64_t start = app.lists.data_generation;
    app.refresh_if_changed();
    EXPECT_EQ(app.lists.data_generation, start);

    // A write made through app.store itself is seen: the generation goes up by one and one car is
    // listed as parked.
    ASSERT_TRUE(app.store.insert_entry("5678", "", app.lists.stores.front(), "", "2026-12-11 09:00:00"));
    app.refresh_if_changed();
    EXPECT_EQ(app.lists.data_generation, start + 1);
    EXPECT_EQ(app.lists.parked.size(), 1u);

    // Midnight reloads without any write and marks a purge as pending.
    clock::set_fixed(*clock::wall_from_local("2026-12-12 00:00:00"), clock::mono_millis());
    app.refresh_if_changed();
    EXPECT_EQ(app.lists.data_generation, start + 2);
    EXPECT_EQ(app.lists.today, "2026-12-12");
    EXPECT_TRUE(app.upkeep.purge_pending);
}

// With today at 2026-12-11, the 2026-11-20 record is 21 days old and stays. The 2026-11-01 record
// is 40 days old and goes, so -5 behaves as a 30-day limit.
TEST_F(AppTest, NegativeKeepDaysStillKeepsThirtyDays) {
    std::int64_t kept = 0;
    std::int64_t purged = 0;
    {
        Store store = open_store();
        ASSERT_TRUE(store.set_setting("keep_days", "-5"));
        const StoreRow row = store.stores(false).front();
        // Each pair holds an entry stamp and where to store the id it gets.
        for (auto [in_at, id] : {std::pair{"2026-11-20 10:00:00", &kept},
                                 std::pair{"2026-11-01 10:00:00", &purged}}) {
            *id = *store.insert_entry("1234", "", row, "", in_at);
            ASSERT_TRUE(store.void_entry(*store.park_by_id(*id), ""));
        }
    }
    App app = make_app();
    finish_purge(app);
    EXPECT_TRUE(app.store.park_by_id(kept));
    EXPECT_FALSE(app.store.park_by_id(purged));
}

// The last audit stamp is 09:00:00 and the App opens at 08:30:15. The banner shows both times to
// the minute, while the audit row keeps both full stamps.
TEST_F(AppTest, ClockThatWentBackShowsTheBannerAndWritesOneAuditRow) {
    {
        Store store = open_store();
        store.audit("근무자", "입차", std::nullopt, "", "", "");  // stamped 2026-12-11 09:00:00
    }
    // Equal stamps: nothing to say.
    {
        // The braces end this App before the next one is made on the same folder.
        App app = make_app();
        EXPECT_FALSE(app.ui.banner);
    }
    clock::set_fixed(*clock::wall_from_local("2026-12-11 08:30:15"));
    App app = make_app();
    ASSERT_TRUE(app.ui.banner);
    EXPECT_EQ(*app.ui.banner,
              "PC 시계가 뒤로 갔어요 — 마지막 기록 2026-12-11 09:00, 지금 2026-12-11 08:30. "
              "시계를 확인하세요.");
    // The test expects the clock row to come first among the day's rows.
    const std::vector<AuditLogRow> rows = app.store.audit_log("2026-12-11", "2026-12-11");
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().who, "자동");
    EXPECT_EQ(rows.front().what, "시계 의심");
    EXPECT_EQ(rows.front().before, "2026-12-11 09:00:00");
    EXPECT_EQ(rows.front().after, "2026-12-11 08:30:15");
}

// A database made new beside daily copies is said at once in the banner,
// with the newest copy's name.
TEST_F(AppTest, ADatabaseMadeBesideBackupsShowsTheNewestCopyInTheBanner) {
    // The two dated copies exist before Store::open makes a new database. The banner must start
    // with the "made new" text and name the later-dated copy.
    fs::create_directories(dir_ / "data" / "backup");
    for (const char* name : {"pomi-parking-20261209.db", "pomi-parking-20261210.db"})
        std::ofstream(dir_ / "data" / "backup" / name) << "copy";
    App app = make_app();
    ASSERT_TRUE(app.ui.banner);
    EXPECT_EQ(app.ui.banner->rfind("기록 파일(pomi-parking.db)이 없어서 새로 만들었어요.", 0), 0u) << *app.ui.banner;
    EXPECT_NE(app.ui.banner->find("가장 최근: pomi-parking-20261210.db."), std::string::npos) << *app.ui.banner;
}

TEST_F(AppTest, ThemeAndScriptAreReadAtStart) {
    // Only the exact upper-case codes map: "A" is 2 and "C" is 1. "B", the lower-case "a" and the
    // two-letter "AC" all give 0.
    const struct {
        const char* code;
        int theme;
    } cases[] = {{"A", 2}, {"C", 1}, {"B", 0}, {"a", 0}, {"AC", 0}};
    // Each case writes the setting and closes the store before the App reads it at start.
    for (const auto& c : cases) {
        {
            Store store = open_store();
            ASSERT_TRUE(store.set_setting("theme", c.code));
        }
        App app = make_app();
        EXPECT_EQ(app.ui.theme, c.theme) << c.code;
    }

    // The script is split on '|' and empty steps are kept. "tab:search||key:Enter|" therefore
    // gives four steps, two of them empty.
    setenv("POMI_SCRIPT", "tab:search||key:Enter|", 1);
    App app = make_app();
    EXPECT_EQ(app.script.steps, (std::vector<std::string>{"tab:search", "", "key:Enter", ""}));
    unsetenv("POMI_SCRIPT");
}

// Port and baud are read when a job is queued. A baud of " 19200" with a leading space falls back
// to 9600, while "+19200" is taken as 19200.
TEST_F(AppTest, PrintJobsCarryTheTargetReadAtQueueTime) {
    App app = make_app();
    drain(app);
    ASSERT_TRUE(app.store.set_setting("port", "/dev/ttyUSB0"));
    ASSERT_TRUE(app.store.set_setting("baud", " 19200"));  // not a strict number: 9600
    // With no success text, this print sends no answer, so the only answer expected is the
    // ticket's.
    app.queue_print(Printout{PrintLine{"A", 0, false, false}}, std::nullopt, "");
    ASSERT_TRUE(app.store.set_setting("baud", "+19200"));
    Park car;
    car.id = 1;
    car.last4 = "3377";
    // The ticket is an empty Printout, whose rendered bytes are checked below.
    app.queue_ticket_print(car, Printout{}, "입차표 1 뽑음");
    const std::vector<WorkerMessage> answers = drain(app);
    EXPECT_EQ(answers, (std::vector<WorkerMessage>{{"입차표 1 뽑음", true}}));

    std::lock_guard lock(recorder_->mutex);
    ASSERT_EQ(recorder_->targets.size(), 2u);
    EXPECT_EQ(recorder_->targets[0].port, "/dev/ttyUSB0");
    EXPECT_EQ(recorder_->targets[0].baud, 9600u);
    // The second job saw the baud that was saved after the first was queued.
    EXPECT_EQ(recorder_->targets[1].baud, 19200u);
    // An empty printout renders to the bare start and end of a job.
    EXPECT_EQ(recorder_->bytes[1],
              std::string("\x1b\x40\x1c\x26\x1b\x21\x00\x1c\x21\x00\x1b\x64\x04\x1d\x56\x42\x00", 17));
}

// backup_dir2 is read when the backup is requested. request_backup(true, false) asks for a
// timestamped copy and answers with the first path of the report.
TEST_F(AppTest, BackupNowUsesTheSecondFolderSavedLast) {
    App app = make_app();
    drain(app);
    ASSERT_TRUE(app.store.set_setting("backup_dir2", "/media/usb"));
    app.request_backup(true, false);
    EXPECT_EQ(drain(app), (std::vector<WorkerMessage>{
                              {"백업했어요 — " + (dir_ / "data" / "backup" / "copy.db").string(), true}}));
    std::lock_guard lock(recorder_->mutex);
    EXPECT_EQ(recorder_->backups.back().second_dir, "/media/usb");
    EXPECT_TRUE(recorder_->backups.back().timestamped);
}

TEST_F(AppTest, DroppingTheAppEndsTheWorker) {
    Receiver<WorkerMessage> answers;
    {
        App app = make_app();
        drain(app);
        // Moving the receiver out of the App lets the test watch the channel after the App is
        // gone.
        answers = std::move(app.threads.message_receiver);
    }
    // The worker sees no sender left, ends, and so drops its answer sender.
    EXPECT_TRUE(testing::wait_until([&] { return answers.try_recv().disconnected; }, std::chrono::seconds(120),
                                    std::chrono::milliseconds(1)));
}

// Create names the worker thread "pomi-work" and turns a refused start into an error with a fixed
// prefix before the system text.
TEST_F(AppTest, CreateFailsWithTheSystemTextWhenTheWorkerCannotStart) {
    AppServices s = services();
    s.start_thread = [](const std::string& name, std::function<void()>) -> Status {
        EXPECT_EQ(name, "pomi-work");
        return refuse("Resource temporarily unavailable");
    };
    Result<App> app = App::create(open_store(), s);
    ASSERT_FALSE(app);
    EXPECT_EQ(app.error().text(), "작업 스레드: Resource temporarily unavailable");
}

// With no body running, queue_print and request_backup each turn the refused send into an error
// toast. The toast is their own prefix followed by kWorkerGoneText.
TEST_F(AppTest, AJobTheWorkerCanNoLongerTakeIsAnErrorToastNotASilentDrop) {
    AppServices s = services();
    // The worker's body is dropped unrun, as when its thread ended: nobody takes jobs.
    s.start_thread = [](const std::string&, std::function<void()>) -> Status { return ok(); };
    Result<App> created = App::create(open_store(), s);
    ASSERT_TRUE(created);
    App& app = *created;

    app.queue_print(Printout{PrintLine{"A", 0, false, false}}, "뽑음", "출차는 저장했어요. 영수증 인쇄 실패: ");
    ASSERT_TRUE(app.ui.toast);
    EXPECT_TRUE(app.ui.toast->is_error);
    EXPECT_EQ(app.ui.toast->text, std::string("출차는 저장했어요. 영수증 인쇄 실패: ") + kWorkerGoneText);

    app.ui.toast.reset();
    app.request_backup(true, false);
    ASSERT_TRUE(app.ui.toast);
    EXPECT_EQ(app.ui.toast->text, std::string("백업 실패: ") + kWorkerGoneText);
}

// Digit has no handler, so it becomes an error toast built from its kind. DismissBanner after it
// still clears the banner.
TEST_F(AppTest, AnActionNobodyHandlesIsAnErrorToastAndTheQueueGoesOn) {
    App app = make_app();  // no feature registered: only the shell's own kinds have a handler
    app.actions.push_back(Action::Digit{'7'});
    app.actions.push_back(Action::DismissBanner{});
    app.ui.banner = "배너";
    app.apply_actions();

    ASSERT_TRUE(app.ui.toast);
    EXPECT_TRUE(app.ui.toast->is_error);
    EXPECT_EQ(app.ui.toast->text, unhandled_action_text(Action{Action::Digit{}}.kind()));
    EXPECT_FALSE(app.ui.banner) << "the action after it is still carried out";
}

// A second login request, and a second check made 5 s later, each meet the running thread and
// start nothing. So only two bodies are held, and last_update_check keeps the first start's time.
TEST_F(AppTest, AtMostOneLoginAndOneCheckRunAtATime) {
    int logins = 0;
    int checks = 0;
    AppServices s = services();
    s.master_login = [&](const std::string&) {
        ++logins;
        return LoginResult::success(false);
    };
    s.check_for_update = [&](const fs::path& data_dir) -> UpdateCheckResult {
        ++checks;
        EXPECT_EQ(data_dir, dir_ / "data");
        return UpdateUpToDate{};
    };
    // One-answer threads are held until released, so second requests meet running ones.
    std::vector<std::function<void()>> held;
    s.start_thread = [&](const std::string& name, std::function<void()> body) -> Status {
        if (name == "pomi-work") return platform::start_detached_thread(name, std::move(body));
        held.push_back(std::move(body));
        return ok();
    };
    Result<App> created = App::create(open_store(), s);
    ASSERT_TRUE(created);
    App& app = *created;

    app.start_master_login("a");
    app.start_master_login("b");
    start_update_check(app);
    clock::advance(5000);
    start_update_check(app);
    EXPECT_EQ(held.size(), 2u);
    EXPECT_EQ(app.update_state.update_status, "확인하는 중…");
    EXPECT_EQ(app.update_state.last_update_check, clock::mono_millis() - 5000);
    EXPECT_FALSE(app.take_login_answer());

    // Running the held bodies on the test thread delivers one answer each, and each service is
    // called exactly once.
    for (auto& body : held) body();
    held.clear();
    EXPECT_EQ(app.take_login_answer(), LoginResult::success(false));
    EXPECT_EQ(app.take_update_answer(), UpdateCheckResult(UpdateUpToDate{}));
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(checks, 1);

    // Both slots are free again.
    app.start_master_login("c");
    // After both answers are taken, both slots are free, so two new bodies are held.
    start_update_check(app);
    EXPECT_EQ(held.size(), 2u);
}

}  // namespace
}  // namespace pomi
