#include <sqlite3.h>

#include "store_fixture.h"

namespace pomi::test {
namespace {

class SqliteTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto opened = sql::Db::open(dir.path() / "t.db");
        ASSERT_TRUE(opened.has_value()) << opened.error();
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
        return fail("stop");
    });
    EXPECT_EQ(failed.error(), "stop");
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
            return fail("inner");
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

// A lock that ends a transaction part-way is still told after its rollback,
// and forgotten by the next statement.
TEST_F(SqliteTest, ALockFailureIsToldAfterTheRollback) {
    ASSERT_TRUE(db.exec("PRAGMA journal_mode=WAL").has_value());
    auto other = sql::Db::open(dir.path() / "t.db");
    ASSERT_TRUE(other.has_value());
    ASSERT_TRUE(other->exec("BEGIN IMMEDIATE").has_value());
    sqlite3_busy_timeout(db.raw(), 10);

    // Begun as a reader, it meets the lock at its first write.
    auto written = sql::in_transaction(
        db, [&]() -> Status { return db.run("INSERT INTO t VALUES(1)"); }, sql::Transaction::Mode::Deferred);
    ASSERT_FALSE(written.has_value());
    EXPECT_FALSE(db.in_transaction());
    EXPECT_TRUE(db.failed_on_lock());

    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(db.failed_on_lock());
}

}  // namespace
}  // namespace pomi::test
