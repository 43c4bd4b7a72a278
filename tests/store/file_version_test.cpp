// The file's version: older files are brought forward after a backup, newer
// files and files of other programs are refused untouched.
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>

#include "store/backup.h"
#include "store/file_version.h"
#include "store/schema.h"
#include "older_file.h"
#include "store_fixture.h"
#include "tests/support/file_text.h"
#include "tests/support/store_access.h"

namespace pomi::test {
namespace {

std::int64_t pragma(sql::Db& db, const char* name) {
    auto v = db.query_int(std::string("PRAGMA ") + name);
    EXPECT_TRUE(v.has_value()) << name;
    return v && *v ? **v : -1;
}

std::string journal_mode(sql::Db& db) {
    auto st = db.prepare("PRAGMA journal_mode");
    if (!st || !st->step().value_or(false)) return "?";
    return st->column_text(0).value_or("?");
}

TEST(FileVersion, ANewFileIsMadeAtTheCurrentVersionWithoutABackup) {
    TempDir dir;
    auto opened = Store::open(dir.path() / "data");
    ASSERT_TRUE(opened.has_value()) << opened.error().text();
    EXPECT_EQ(pragma(test::store_db(*opened), "application_id"), kApplicationId);
    EXPECT_EQ(pragma(test::store_db(*opened), "user_version"), current_file_version());
    EXPECT_EQ(current_file_version(), 1);
    EXPECT_TRUE(backup_files(backup_folder(dir.path() / "data")).empty());
}

// An older file opens with its records at the current version. The copy
// made first lies apart from the daily copies and replaces the copy of an
// earlier upgrade: all 30 daily copies stay, and none is added.
TEST(FileVersion, AnOlderFileOpensAfterACopyKeptApartFromTheDailyCopies) {
    TempDir dir;
    const auto data = make_file(dir, [](sql::Db& db) { make_version_0(db); });
    make_kept_backups(data);
    const auto daily = backup_files(backup_folder(data));

    auto opened = Store::open(data);
    ASSERT_TRUE(opened.has_value()) << opened.error().text();
    sql::Db& db = test::store_db(*opened);
    EXPECT_EQ(pragma(db, "application_id"), kApplicationId);
    EXPECT_EQ(pragma(db, "user_version"), current_file_version());
    EXPECT_EQ(opened->park_by_id(1).value_or(Park{}).last4, "1234");
    ASSERT_EQ(opened->stores(true).size(), 1u);  // a table that holds rows is not seeded again
    auto index = db.query_int("SELECT count(*) FROM sqlite_schema WHERE name='parks_handover'");
    EXPECT_EQ(index.value_or(std::nullopt).value_or(0), 1);

    EXPECT_EQ(backup_files(backup_folder(data)), daily);
    const auto copies = backup_files(upgrade_backup_folder(data));
    ASSERT_EQ(copies.size(), 1u);
    auto old = sql::Db::open_read_only(copies.front());
    ASSERT_TRUE(old.has_value());
    EXPECT_EQ(pragma(*old, "user_version"), 0);
    EXPECT_EQ(old->query_int("SELECT count(*) FROM parks").value_or(std::nullopt).value_or(0), 1);
    old = refuse("closed");

    const auto after_upgrade = backups_of(data);
    opened = refuse("closed");  // the next start finds nothing to do
    auto again = Store::open(data);
    ASSERT_TRUE(again.has_value()) << again.error().text();
    EXPECT_EQ(backups_of(data), after_upgrade);
}

// A start that cannot bring an older file forward leaves every backup as it
// was, however often it is tried: no copy is made while the file cannot be
// written, and a copy made before a step that fails is taken back.
TEST(FileVersion, AFailedUpgradeLeavesEveryBackupAsItWas) {
    struct Case {
        const char* what;
        std::string parks_columns;
        bool hold_lock;
        int starts;
        std::string error;
        ErrorKind kind;
    };
    const Case cases[] = {
        // Each start waits the busy time of 5 s, so one start shows it.
        {"another program holds the write lock", "", true, 1, kFileInUseText, ErrorKind::InUse},
        {"an upgrade step fails", "id INTEGER PRIMARY KEY, last4 TEXT", false, 3,
         "기록 파일 준비 실패: no such column: status", ErrorKind::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto data = make_file(dir, [&](sql::Db& db) { make_version_0(db, c.parks_columns); });
        make_kept_backups(data);
        const auto before = backups_of(data);

        sql::Db other;
        if (c.hold_lock) {
            auto opened = sql::Db::open(data / kDatabaseFileName);
            ASSERT_TRUE(opened.has_value());
            other = std::move(*opened);
            run(other, "BEGIN IMMEDIATE");
        }
        for (int start = 0; start < c.starts; ++start) {
            auto opened = Store::open(data);
            ASSERT_FALSE(opened.has_value());
            EXPECT_EQ(opened.error().text(), c.error);
            EXPECT_EQ(opened.error().kind(), c.kind);
        }
        EXPECT_EQ(backups_of(data), before);
        other = sql::Db();

        auto db = sql::Db::open_read_only(data / kDatabaseFileName);
        ASSERT_TRUE(db.has_value());
        EXPECT_EQ(pragma(*db, "user_version"), 0);
    }
}

// A newer file and a file of another program are refused with a text that
// says why, and left exactly as they were, byte for byte: not even the
// journal mode changes, and committed frames of a -wal (`wal`) stay there.
void expect_refused_untouched(bool wal) {
    struct Case {
        const char* what;
        std::int64_t application_id;
        std::int64_t version;
        std::string error;
        ErrorKind kind = ErrorKind::ForeignFile;
    };
    const Case cases[] = {
        {"a newer version of ours", kApplicationId, current_file_version() + 1,
         "이 기록 파일은 더 새 포미 주차가 만들었어요(파일 형식 2판, 이 프로그램은 1판까지 읽어요). "
         "포미 주차를 새 판으로 업데이트한 뒤 다시 켜 주세요.",
         ErrorKind::NewerFile},
        {"our id with a version below 0", kApplicationId, -1, kForeignFileText},
        {"our id with the lowest version there is", kApplicationId, INT32_MIN, kForeignFileText},
        {"another program's id", 0x12345678, 1, kForeignFileText},
        {"no id but a version: another program's file", 0, 3, kForeignFileText},
        {"no id and a version below 0", 0, -1, kForeignFileText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (wal ? ", with committed frames in its -wal" : ""));
        TempDir dir;
        const auto data = dir.path() / "data";
        const auto file = data / kDatabaseFileName;
        const auto wal_file = data / (std::string(kDatabaseFileName) + "-wal");
        std::filesystem::create_directories(data);
        const std::string make = "CREATE TABLE theirs(x); PRAGMA application_id=" +
                                 std::to_string(c.application_id) + "; PRAGMA user_version=" +
                                 std::to_string(c.version) + ";";
        if (wal) {
            // The other program's copy taken while it runs: its last commits are in the -wal only.
            const auto theirs = dir.path() / "theirs.db";
            auto db = sql::Db::open(theirs);
            ASSERT_TRUE(db.has_value());
            run(*db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;" + make);
            std::filesystem::copy_file(theirs, file);
            std::filesystem::copy_file(theirs.string() + "-wal", wal_file);
        } else {
            auto db = sql::Db::open(file);
            ASSERT_TRUE(db.has_value());
            run(*db, make);
        }
        const std::string file_bytes = testing::read_file(file);
        const std::string wal_bytes = testing::read_file(wal_file);
        EXPECT_EQ(wal_bytes.empty(), !wal);

        auto opened = Store::open(data);
        ASSERT_FALSE(opened.has_value());
        EXPECT_EQ(opened.error().text(), c.error);
        EXPECT_EQ(opened.error().kind(), c.kind);
        EXPECT_TRUE(testing::read_file(file) == file_bytes);
        EXPECT_TRUE(testing::read_file(wal_file) == wal_bytes);
        EXPECT_TRUE(backup_files(backup_folder(data)).empty());

        auto db = sql::Db::open_read_only(file);
        ASSERT_TRUE(db.has_value());
        EXPECT_EQ(pragma(*db, "application_id"), c.application_id);
        EXPECT_EQ(pragma(*db, "user_version"), c.version);
        EXPECT_EQ(journal_mode(*db), wal ? "wal" : "delete");
        EXPECT_EQ(db->query_int("SELECT count(*) FROM sqlite_schema").value_or(std::nullopt).value_or(0), 1);
    }
}

TEST(FileVersion, NewerAndForeignFilesAreRefusedUntouched) { expect_refused_untouched(false); }

TEST(FileVersion, NewerAndForeignFilesWithCommittedFramesInTheirWalAreRefusedUntouched) {
#ifdef _WIN32
    // Under Wine a copy of a -wal that SQLite holds open finds no file; the
    // Linux build runs these cases.
    GTEST_SKIP() << "no copy of an open -wal under Wine";
#endif
    expect_refused_untouched(true);
}

// A file of ours that an older program left with a hot journal (it was
// stopped in the middle of a write) still opens: the read-only look at its
// version cannot roll the journal back, so the writing connection does.
TEST(FileVersion, AnOlderFileWithAHotJournalOpens) {
#ifdef _WIN32
    GTEST_SKIP() << "under Wine a copy of a journal that SQLite holds open finds no file; the Linux build runs this";
#endif
    TempDir dir;
    const auto data = dir.path() / "data";
    std::filesystem::create_directories(data);
    const auto theirs = dir.path() / "old.db";
    auto db = sql::Db::open(theirs);
    ASSERT_TRUE(db.has_value());
    run(*db, kSchemaBatch);
    run(*db, "INSERT INTO stores(name, base_min, base_fee, unit_min, unit_fee) VALUES('옛 매장', 30, 1000, 10, 500);");
    // A write larger than the page cache spills into the file before it commits.
    run(*db, "PRAGMA cache_size=2; BEGIN; UPDATE stores SET name='반쯤'; "
             "CREATE TABLE filler(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) "
             "INSERT INTO filler SELECT randomblob(2000) FROM n;");
    std::filesystem::copy_file(theirs, data / kDatabaseFileName);
    std::filesystem::copy_file(theirs.string() + "-journal", data / (std::string(kDatabaseFileName) + "-journal"));
    run(*db, "ROLLBACK");

    auto opened = Store::open(data);
    ASSERT_TRUE(opened.has_value()) << opened.error().text();
    ASSERT_EQ(opened->stores(true).size(), 1u);
    EXPECT_EQ(opened->stores(true).front().policy.name, "옛 매장");
    EXPECT_EQ(pragma(test::store_db(*opened), "user_version"), current_file_version());
}

}  // namespace
}  // namespace pomi::test
