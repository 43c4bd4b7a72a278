#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <string>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "store_fixture.h"
#include "tests/support/store_access.h"

namespace pomi::test {
namespace {

class SqliteTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto opened = sql::Db::open(dir.path() / "t.db");
        ASSERT_TRUE(opened.has_value()) << opened.error().text();
        db = std::move(*opened);
        ASSERT_TRUE(db.exec("CREATE TABLE t(v INTEGER NOT NULL)").has_value());
    }
    std::int64_t rows() { return db.query_int("SELECT count(*) FROM t").value().value(); }

    TempDir dir;
    sql::Db db;
};

TEST_F(SqliteTest, StatementsLeftHalfReadDoNotBlockVacuumOrTransactions) {
    ASSERT_TRUE(db.exec("INSERT INTO t VALUES(1),(2),(3)").has_value());
    {
        auto st = db.cached("SELECT v FROM t ORDER BY v");
        ASSERT_TRUE(st && st->step().value());
        EXPECT_EQ(st->column_int(0), 1);
    }  // dropped after one row: reset and back in the cache
    EXPECT_TRUE(db.exec("VACUUM").has_value());
    auto again = db.cached("SELECT v FROM t ORDER BY v");
    ASSERT_TRUE(again && again->step().value());
    EXPECT_EQ(again->column_int(0), 1);  // starts from the first row again
    // The same text taken twice at once gives two independent statements.
    auto twin = db.cached("SELECT v FROM t ORDER BY v");
    ASSERT_TRUE(twin && twin->step().value());
    EXPECT_EQ(twin->column_int(0), 1);
}

TEST_F(SqliteTest, StrictReadsCheckTheStorageClass) {
    ASSERT_TRUE(db.exec("CREATE TABLE m(a, b, c, d, e)").has_value());
    ASSERT_TRUE(db.exec("INSERT INTO m VALUES(5, '5', 5.0, NULL, X'35')").has_value());
    auto st = db.prepare("SELECT a, b, c, d, e FROM m");
    ASSERT_TRUE(st && st->step().value());
    EXPECT_EQ(st->column_int(0), 5);
    EXPECT_EQ(st->column_text(0), std::nullopt);
    EXPECT_EQ(st->column_text(1), "5");
    EXPECT_EQ(st->column_int(1), std::nullopt);
    EXPECT_EQ(st->column_int(2), std::nullopt);
    EXPECT_EQ(st->column_number(2), 5.0);
    EXPECT_TRUE(st->column_is_null(3));
    EXPECT_EQ(st->column_text(3), std::nullopt);
    EXPECT_EQ(st->column_text(4), std::nullopt);
    EXPECT_EQ(st->column_int(9), std::nullopt);  // no such column
}

TEST_F(SqliteTest, TransactionRollsBackOnEveryFailurePath) {
    // The body fails.
    auto failed = sql::in_transaction(db, [&]() -> Status {
        EXPECT_TRUE(db.run("INSERT INTO t VALUES(1)").has_value());
        return refuse("stop");
    });
    EXPECT_EQ(failed.error().text(), "stop");
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(db.in_transaction());

    // A statement fails (NOT NULL).
    auto broken = sql::in_transaction(db, [&]() -> Status {
        EXPECT_TRUE(db.run("INSERT INTO t VALUES(1)").has_value());
        return db.run("INSERT INTO t VALUES(NULL)");
    });
    EXPECT_FALSE(broken.has_value());
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(db.in_transaction());

    // A transaction dropped without commit.
    {
        auto tx = sql::Transaction::begin(db);
        ASSERT_TRUE(tx.has_value());
        ASSERT_TRUE(db.run("INSERT INTO t VALUES(1)").has_value());
    }
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(db.in_transaction());

    // A failed inner step undoes only itself; the outer one commits.
    auto outer = sql::in_transaction(db, [&]() -> Result<int> {
        EXPECT_TRUE(db.run("INSERT INTO t VALUES(1)").has_value());
        auto inner = sql::in_transaction(db, [&]() -> Status {
            EXPECT_TRUE(db.run("INSERT INTO t VALUES(2)").has_value());
            return refuse("inner");
        });
        EXPECT_FALSE(inner.has_value());
        EXPECT_TRUE(db.in_transaction());
        return 7;
    });
    EXPECT_EQ(outer.value(), 7);
    EXPECT_EQ(rows(), 1);
    EXPECT_FALSE(db.in_transaction());
}

TEST_F(SqliteTest, FailedCommitRollsBack) {
    // A deferred foreign-key violation is only found at COMMIT.
    ASSERT_TRUE(db.exec("PRAGMA foreign_keys=ON; CREATE TABLE p(id INTEGER PRIMARY KEY);"
                        "CREATE TABLE c(pid INTEGER REFERENCES p(id) DEFERRABLE INITIALLY DEFERRED);")
                    .has_value());
    auto result = sql::in_transaction(db, [&]() -> Status { return db.run("INSERT INTO c VALUES(9)"); });
    EXPECT_FALSE(result.has_value());
    EXPECT_FALSE(db.in_transaction());
    EXPECT_EQ(db.query_int("SELECT count(*) FROM c").value().value(), 0);
}

// A conflict inside this connection (a table its own statement still reads)
// is a fault of this program, not another program's lock.
TEST_F(SqliteTest, ALockInsideThisConnectionIsNoOtherProgramsLock) {
    ASSERT_TRUE(db.exec("INSERT INTO t VALUES(1),(2)").has_value());
    auto reading = db.prepare("SELECT v FROM t");
    ASSERT_TRUE(reading && reading->step().value());
    const Status dropped = db.exec("DROP TABLE t");
    ASSERT_FALSE(dropped.has_value());
    EXPECT_EQ(sqlite3_errcode(test::sqlite_handle(db)), SQLITE_LOCKED) << dropped.error().text();
    EXPECT_FALSE(db.failed_on_lock());
    EXPECT_NE(dropped.error().kind(), ErrorKind::InUse);
}

// A lock that ends a transaction part-way is still told after its rollback,
// and forgotten by the next statement.
TEST_F(SqliteTest, ALockFailureIsToldAfterTheRollback) {
    ASSERT_TRUE(db.exec("PRAGMA journal_mode=WAL").has_value());
    auto other = sql::Db::open(dir.path() / "t.db");
    ASSERT_TRUE(other.has_value());
    ASSERT_TRUE(other->exec("BEGIN IMMEDIATE").has_value());
    sqlite3_busy_timeout(test::sqlite_handle(db), 10);

    // Begun as a reader, it meets the lock at its first write.
    auto written = sql::in_transaction(
        db, [&]() -> Status { return db.run("INSERT INTO t VALUES(1)"); }, sql::Transaction::Mode::Deferred);
    ASSERT_FALSE(written.has_value());
    EXPECT_FALSE(db.in_transaction());
    EXPECT_TRUE(db.failed_on_lock());

    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(db.failed_on_lock());
}

// SQLite's failures of a kind a person can act on read in Korean, with
// SQLite's words after them in brackets; a lock keeps SQLite's words for its
// caller to say what did not happen.
TEST_F(SqliteTest, FailuresOfAKindAreSaidInKorean) {
    ASSERT_TRUE(db.exec("PRAGMA max_page_count=" +
                        std::to_string(db.query_int("PRAGMA page_count").value().value_or(0) + 1))
                    .has_value());
    const Status full = db.run(
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100000) INSERT INTO t(v) SELECT x FROM c");
    ASSERT_FALSE(full);
    EXPECT_EQ(full.error().text(), "디스크가 꽉 찼어요. 필요 없는 파일을 지워 자리를 만든 뒤 다시 해 주세요. "
                            "(database or disk is full)");

    auto read_only = sql::Db::open_read_only(dir.path() / "t.db");
    ASSERT_TRUE(read_only.has_value()) << read_only.error().text();
    const Status refused = read_only->exec("INSERT INTO t(v) VALUES(1)");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text(), "읽기 전용이라 쓸 수 없어요. 쓸 수 있는 폴더나 디스크인지 확인해 주세요. "
                               "(attempt to write a readonly database)");

    std::ofstream(dir.path() / "garbage.db", std::ios::binary) << std::string(4096, 'x');
    auto garbage = sql::Db::open(dir.path() / "garbage.db");
    ASSERT_TRUE(garbage.has_value()) << garbage.error().text();
    const auto unreadable = garbage->query_int("SELECT count(*) FROM sqlite_schema");
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(unreadable.error().text(), "파일이 망가졌어요. (file is not a database)");
}

// A failure is told by its own file error, never by one an earlier call on the
// thread left behind: a folder read as a database, or a write that the file
// layer failed (past the process's file size limit: "File too large"), and a
// statement then made on a sound file whose log has a link at its name fails
// as the link in the way, whichever way it is made.
Status status_of(Result<sql::Stmt> made) { return made ? ok() : Status(fail(std::move(made.error()))); }

#ifndef _WIN32
// Writes past a file size limit of 64 KiB on `db`, whose file layer then keeps
// the system's EFBIG as the thread's latest file error.
Status write_past_the_size_limit(sql::Db& db) {
    rlimit before{};
    if (getrlimit(RLIMIT_FSIZE, &before) != 0) return refuse("getrlimit failed");
    rlimit small = before;
    small.rlim_cur = std::min<rlim_t>(before.rlim_max, 64 * 1024);
    const auto signal_before = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) return refuse("setrlimit failed");
    const Status wrote = db.exec("INSERT INTO t(v) VALUES(zeroblob(1000000))");
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, signal_before);
    return wrote;
}
#endif

TEST(SqliteFileErrors, AStatementFailsWithItsOwnFileErrorNotAnEarlierOne) {
#ifdef _WIN32
    GTEST_SKIP() << "the folder read and the link at the log's name are POSIX faults";
#endif
    TempDir dir;
    {
        auto made = sql::Db::open(dir.path() / "t.db");
        ASSERT_TRUE(made.has_value()) << made.error().text();
        ASSERT_TRUE(made->exec("PRAGMA journal_mode=WAL").has_value());
        ASSERT_TRUE(made->exec("CREATE TABLE t(v INTEGER)").has_value());
    }
    ASSERT_FALSE(std::filesystem::exists(dir.path() / "t.db-wal"));
    std::filesystem::create_symlink(dir.path() / "elsewhere", dir.path() / "t.db-wal");
    std::filesystem::create_directory(dir.path() / "folder.db");
    auto db = sql::Db::open(dir.path() / "t.db");
    ASSERT_TRUE(db.has_value()) << db.error().text();
    auto other = sql::Db::open(dir.path() / "other.db");
    ASSERT_TRUE(other.has_value()) << other.error().text();
    ASSERT_TRUE(other->exec("PRAGMA journal_mode=WAL; CREATE TABLE t(v)").has_value());

    const std::string sql = "SELECT count(*) FROM t";
    const struct {
        const char* how;
        std::function<Status()> make;
    } ways[] = {
        {"prepare", [&]() -> Status { return status_of(db->prepare(sql)); }},
        {"cached", [&]() -> Status { return status_of(db->cached(sql)); }},
        {"exec", [&] { return db->exec(sql); }},
    };
    const struct {
        const char* what;
        std::function<void()> fail;
    } earlier_failures[] = {
        {"folder read",
         [&] {
             const Result<sql::Db> earlier = sql::Db::open_read_only(dir.path() / "folder.db");
             ASSERT_FALSE(earlier);
             ASSERT_EQ(earlier.error().kind(), ErrorKind::NotAFile) << earlier.error().text();
         }},
        {"write past the size limit",
         [&] {
#ifndef _WIN32
             const Status earlier = write_past_the_size_limit(*other);
             ASSERT_FALSE(earlier);
             ASSERT_EQ(earlier.error().kind(), ErrorKind::Other) << earlier.error().text();
#endif
         }},
    };
    for (const auto& earlier : earlier_failures) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(earlier.what) + ", then " + way.how);
            earlier.fail();
            const Status made = way.make();
            ASSERT_FALSE(made);
            EXPECT_EQ(made.error().kind(), ErrorKind::LinkInTheWay) << made.error().text();
        }
    }
}

}  // namespace
}  // namespace pomi::test
