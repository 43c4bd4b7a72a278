// The retention purge on its own thread and connection: what it answers, and
// that it stops once nobody waits for the answer.
#include "app/purge_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "core/src/clock.h"
#include "platform/threads.h"
#include "store/store.h"
#include "tests/support/store_access.h"
#include "tests/support/temp_dir.h"

namespace pomi {
namespace {

namespace fs = std::filesystem;

class PurgeThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock::set_fixed(*clock::wall_from_local("2026-12-11 09:00:00"));
        dir_ = test::unique_temp_path(std::string("pomi-purge-thread-") +
                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
    }
    void TearDown() override {
        clock::use_system();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // `old` cancelled entries from two years ago and one of today, written in
    // one transaction.
    void fill(int old) {
        Result<Store> store = Store::open(data_dir());
        ASSERT_TRUE(store);
        const StoreRow row = store->stores(false).front();
        Result<sql::Transaction> tx = sql::Transaction::begin(test::store_db(*store));
        ASSERT_TRUE(tx);
        for (int i = 0; i <= old; ++i) {
            Result<std::int64_t> id =
                store->insert_entry("1234", "", row, "", i < old ? "2024-12-01 10:00:00" : "2026-12-11 08:00:00");
            ASSERT_TRUE(id);
            ASSERT_TRUE(store->void_entry(*store->park_by_id(*id), ""));
        }
        ASSERT_TRUE(tx->commit());
    }

    std::int64_t records() {
        Result<Store> store = Store::open(data_dir());
        if (!store) return -1;
        auto n = test::store_db(*store).query_int("SELECT count(*) FROM parks");
        return n && *n ? **n : -1;
    }

    fs::path data_dir() const { return dir_ / "data"; }
    fs::path dir_;
};

constexpr PurgePace kSmallSlices{std::chrono::milliseconds(0), std::chrono::milliseconds(0)};

TEST_F(PurgeThreadTest, AnswersWithEverythingItRemovedOverManySlices) {
    fill(250);  // three batches
    auto [sender, receiver] = make_channel<PurgeTotals>();
    purge_thread(data_dir(), 365, kSmallSlices, std::move(sender));
    const std::optional<PurgeTotals> totals = receiver.try_recv().message;
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->records, 250);
    EXPECT_EQ(totals->audit_rows, 0);  // written today: they stay
    EXPECT_EQ(records(), 1);
}

TEST_F(PurgeThreadTest, StopsWithoutAnAnswerOnceNobodyWaits) {
    fill(250);
    auto [sender, receiver] = make_channel<PurgeTotals>();
    { Receiver<PurgeTotals> gone = std::move(receiver); }
    purge_thread(data_dir(), 365, kSmallSlices, std::move(sender));
    EXPECT_EQ(records(), 251);
}

TEST_F(PurgeThreadTest, DroppingTheRunStopsTheThreadBeforeItReturns) {
    using std::chrono::steady_clock;
    fill(2000);
    // The thread's own end, seen after the whole body has returned.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    const ThreadStarter start = [ended](const std::string& name, std::function<void()> body) {
        return platform::start_detached_thread(name, [ended, body = std::move(body)] {
            body();
            ended->store(true);
        });
    };
    {
        PurgeRun run = start_purge_thread(start, data_dir(), 365,
                                          PurgePace{std::chrono::milliseconds(0), std::chrono::milliseconds(100)});
        // Dropped once it has removed its first slice, well before its last.
        for (const auto until = steady_clock::now() + std::chrono::seconds(120);
             records() == 2001 && steady_clock::now() < until;)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_LT(records(), 2001) << "the purge never started";
    }
    const std::int64_t left = records();
    EXPECT_GT(left, 1);
    // Gone with its owner: nothing is deleted between the drop and the thread's end.
    for (const auto until = steady_clock::now() + std::chrono::seconds(120);
         !ended->load() && steady_clock::now() < until;)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(ended->load()) << "the thread did not end";
    EXPECT_EQ(records(), left);
}

TEST_F(PurgeThreadTest, AFileThatCannotBeOpenedOrAThreadThatCannotStartRemovesNothingAndStillAnswers) {
    fs::create_directories(dir_);
    std::ofstream(dir_ / "data") << "a file where the data folder should be";
    auto [sender, receiver] = make_channel<PurgeTotals>();
    purge_thread(data_dir(), 365, {}, std::move(sender));
    const std::optional<PurgeTotals> unopened = receiver.try_recv().message;
    ASSERT_TRUE(unopened);
    EXPECT_EQ(unopened->records + unopened->audit_rows, 0);

    const ThreadStarter refusing = [](const std::string&, std::function<void()>) -> Status { return refuse("없음"); };
    PurgeRun not_started = start_purge_thread(refusing, data_dir(), 365);
    const std::optional<PurgeTotals> empty = not_started.poll();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->records, 0);
}

// The database deleted under the running program: the purge makes no new,
// empty database at its name (the daily backup after it would keep that), and
// answers with nothing removed.
TEST_F(PurgeThreadTest, ADatabaseDeletedUnderTheProgramIsNotMadeAgain) {
    fill(3);
    Result<Store> program = Store::open(data_dir());
    ASSERT_TRUE(program);
    const fs::path file = program->database_path();
    fs::remove(file);
    auto [sender, receiver] = make_channel<PurgeTotals>();
    purge_thread(data_dir(), 365, {}, std::move(sender));
    const std::optional<PurgeTotals> answer = receiver.try_recv().message;
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->records + answer->audit_rows, 0);
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace pomi
