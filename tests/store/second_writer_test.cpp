// Another connection to the same file holding the write lock: the retention
// purge's thread, a backup tool, a second program.
#include <chrono>
#include <functional>
#include <thread>

#include <sqlite3.h>

#include "store/file_version.h"
#include "store_fixture.h"
#include "tests/support/store_access.h"

namespace pomi::test {
namespace {

using namespace std::chrono_literals;

// A second connection that takes the write lock now and writes a row; it
// lets go when dropped, or commits after a pause on a thread of its own.
class SecondWriter {
public:
    explicit SecondWriter(const std::filesystem::path& file) {
        auto opened = sql::Db::open(file);
        EXPECT_TRUE(opened.has_value()) << opened.error().text();
        if (!opened) return;
        db_ = std::move(*opened);
        auto begun = db_.exec("BEGIN IMMEDIATE");
        EXPECT_TRUE(begun.has_value()) << begun.error().text();
        auto wrote = db_.exec("INSERT INTO settings(k, v) VALUES('second_writer', 'x') "
                              "ON CONFLICT(k) DO UPDATE SET v=v||'x'");
        EXPECT_TRUE(wrote.has_value()) << wrote.error().text();
    }
    SecondWriter(const std::filesystem::path& file, std::chrono::milliseconds hold) : SecondWriter(file) {
        thread_ = std::thread([this, hold] {
            std::this_thread::sleep_for(hold);
            committed_ = db_.exec("COMMIT").has_value();
        });
    }
    ~SecondWriter() { finish(); }
    // Waits for the commit; whether it went through.
    bool finish() {
        if (thread_.joinable()) thread_.join();
        return committed_;
    }

private:
    sql::Db db_;
    std::thread thread_;
    bool committed_ = false;
};

class SecondWriterTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        store_row = s().stores(false).front();
    }
    std::int64_t enter(const std::string& last4) {
        auto id = s().insert_entry(last4, "", store_row, "", "2026-11-22 09:00:00");
        EXPECT_TRUE(id.has_value()) << id.error().text();
        return id.value_or(0);
    }
    StoreRow store_row;
};

// Every write waits for the other writer's commit and then goes through,
// whatever its first statement is: a transaction that began by reading could
// not take the lock later and failed at once.
TEST_F(SecondWriterTest, EveryWriteWaitsForTheOtherWritersCommit) {
    const std::int64_t parked = enter("1111");
    enter("2222");

    struct Case {
        const char* name;
        std::function<Status()> write;
    };
    const Case cases[] = {
        {"close_day without hand-over", [&]() -> Status {
             auto r = s().close_day("2026-11-22", false);
             return r ? ok() : fail(r.error());
         }},
        {"close_day with hand-over", [&]() -> Status {
             auto r = s().close_day("2026-11-22", true);
             return r ? ok() : fail(r.error());
         }},
        {"insert_entry", [&]() -> Status {
             auto r = s().insert_entry("3333", "", store_row, "", "2026-11-22 09:30:00");
             return r ? ok() : fail(r.error());
         }},
        {"settle_exit", [&]() -> Status {
             auto park = s().park_by_id(parked);
             if (!park) return refuse("no record");
             ExitRequest req;
             req.out_at = "2026-11-22 10:00:00";
             req.store = store_row;
             auto r = s().settle_exit(*park, req, "출차");
             return r ? ok() : fail(r.error());
         }},
        {"delete_range", [&]() -> Status {
             auto r = s().delete_range("2026-11-01", "2026-11-30", false);
             return r ? ok() : fail(r.error());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SecondWriter other(s().database_path(), 1000ms);
        const auto started = std::chrono::steady_clock::now();
        const Status written = c.write();
        const auto waited = std::chrono::steady_clock::now() - started;
        EXPECT_TRUE(written.has_value()) << written.error().text();
        EXPECT_TRUE(other.finish());
        EXPECT_GE(waited, 500ms);  // it did wait for the lock
        EXPECT_FALSE(db().in_transaction());
    }
    EXPECT_EQ(count("SELECT length(v) FROM settings WHERE k='second_writer'"), 5);
}

// Every write that meets another program's write lock past the busy time
// says so in Korean with what did not happen, and leaves nothing written.
// The store's busy time is cut short here so the table runs quickly.
TEST_F(SecondWriterTest, AWriteKeptOutByTheLockSaysWhatDidNotHappen) {
    const std::int64_t parked = enter("1111");
    const std::int64_t left = enter("2222");
    {
        ExitRequest req;
        req.out_at = "2026-11-22 09:30:00";
        req.store = store_row;
        ASSERT_TRUE(s().settle_exit(*s().park_by_id(left), req, "출차").has_value());
    }
    auto settle = [&](std::int64_t id, const char* what) -> Status {
        ExitRequest req;
        req.out_at = "2026-11-22 10:00:00";
        req.store = store_row;
        auto r = s().settle_exit(*s().park_by_id(id), req, what);
        return r ? ok() : fail(r.error());
    };
    auto status = [](const auto& r) -> Status { return r ? ok() : fail(r.error()); };

    struct Case {
        const char* not_done;
        std::function<Status()> write;
    };
    const Case cases[] = {
        {"마감 안 됨", [&] { return status(s().close_day("2026-11-22", true)); }},
        {"입차 안 됨", [&] { return status(s().insert_entry("3333", "", store_row, "", "2026-11-22 09:30:00")); }},
        {"출차 안 됨", [&] { return settle(parked, "출차"); }},
        {"다시 정산 안 됨", [&] { return settle(left, "다시 정산"); }},
        {"마감 보정 안 됨", [&] { return settle(parked, "마감 보정"); }},
        {"입차 취소 안 됨", [&] { return s().void_entry(*s().park_by_id(parked), "잘못 입차"); }},
        {"출차 취소 안 됨", [&] { return s().revert_to_parked(*s().park_by_id(left), "잘못 출차"); }},
        {"입차 시각 고침 안 됨",
         [&] { return s().set_in_at(*s().park_by_id(parked), "2026-11-22 08:00:00", "늦게 적음"); }},
        {"매장 변경 안 됨", [&] { return s().set_park_store(*s().park_by_id(parked), store_row, "손님 말"); }},
        {"위치 변경 안 됨", [&] { return s().set_location(*s().park_by_id(parked), "공"); }},
        {"요금 정책 저장 안 됨", [&] { return status(s().save_store(store_row.id, store_row.policy, 0x123456)); }},
        {"매장 추가 안 됨", [&] { return status(s().insert_store(store_row.policy, 9, 0x123456)); }},
        {"매장 숨김 안 됨", [&] { return s().set_store_active(store_row.id, false); }},
        {"위치 목록 저장 안 됨", [&] { return s().save_locations({{"새 위치", "새"}}); }},
        {"사유 목록 저장 안 됨", [&] { return s().save_full_reasons({"새 사유"}); }},
        {"설정 저장 안 됨", [&] { return s().save_settings({{"head", "새 머리말"}}, kWhoAdmin, "머리말"); }},
        {"설정 저장 안 됨", [&] { return s().set_setting("theme", "A"); }},
        {"비밀번호 변경 안 됨", [&] { return s().change_password("admin", "새비밀번호"); }},
        {"비밀번호 초기화 안 됨", [&] { return s().reset_password("admin"); }},
        {"계정 추가 안 됨", [&] { return s().add_account("kim"); }},
        {"계정 지우기 안 됨", [&] { return s().delete_account("admin"); }},
        {"기록 지우기 안 됨", [&] { return status(s().delete_range("2026-11-01", "2026-11-30", true)); }},
        {"기록 전부 지우기 안 됨", [&] { return status(s().wipe_all()); }},
    };
    const std::int64_t audit_rows = count("SELECT count(*) FROM audit");
    sqlite3_busy_timeout(test::sqlite_handle(db()), 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.not_done);
        SecondWriter other(s().database_path());
        const Status written = c.write();
        ASSERT_FALSE(written.has_value());
        EXPECT_EQ(written.error().text(),
                  std::string(c.not_done) + ": 다른 프로그램이 기록 파일을 쓰고 있어요. 그 프로그램을 닫고 다시 해 주세요.");
        EXPECT_FALSE(db().in_transaction());
    }
    EXPECT_EQ(count("SELECT count(*) FROM audit"), audit_rows);
    EXPECT_EQ(s().park_by_id(parked).value_or(Park{}).status, ParkStatus::In);
    EXPECT_TRUE(s().last_closing("2026-11-22") == std::nullopt);
}

// A start while another program holds the write lock: a file that lacks
// nothing opens without writing; one whose defaults must be seeded waits the
// busy time and then says that the file is in use, never that it is damaged.
TEST_F(SecondWriterTest, AStartUnderAHeldLockWritesOnlyWhatIsMissing) {
    const auto data = dir.path() / "data";
    store.reset();
    {
        SecondWriter other(data / kDatabaseFileName);
        auto opened = Store::open(data);
        ASSERT_TRUE(opened.has_value()) << opened.error().text();
        EXPECT_EQ(opened->locations(false).size(), 5u);
    }
    {
        auto db = sql::Db::open(data / kDatabaseFileName);
        ASSERT_TRUE(db && db->exec("DELETE FROM locations"));
    }
    {
        SecondWriter other(data / kDatabaseFileName);
        auto opened = Store::open(data);
        ASSERT_FALSE(opened.has_value());
        EXPECT_EQ(opened.error().text(), kFileInUseText);
        EXPECT_EQ(opened.error().kind(), ErrorKind::InUse);
    }
    auto opened = Store::open(data);  // the lock is gone: seeded now
    ASSERT_TRUE(opened.has_value()) << opened.error().text();
    EXPECT_EQ(opened->locations(false).size(), 5u);
}

}  // namespace
}  // namespace pomi::test
