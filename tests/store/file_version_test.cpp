// The file's version: older files are brought forward after a backup, newer
// files and files of other programs are refused untouched.
#include <functional>

#include "store/backup.h"
#include "store/file_version.h"
#include "store/schema.h"
#include "store_fixture.h"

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

// Makes data/pomi-parking.db with `make` run on a bare connection.
std::filesystem::path make_file(const TempDir& dir, const std::function<void(sql::Db&)>& make) {
    const auto data = dir.path() / "data";
    std::filesystem::create_directories(data);
    auto db = sql::Db::open(data / kDatabaseFileName);
    EXPECT_TRUE(db.has_value());
    if (db) make(*db);
    return data;
}

void run(sql::Db& db, const std::string& sql) {
    auto st = db.exec(sql);
    ASSERT_TRUE(st.has_value()) << st.error() << "\n" << sql;
}

TEST(FileVersion, ANewFileIsMadeAtTheCurrentVersionWithoutABackup) {
    TempDir dir;
    auto opened = Store::open(dir.path() / "data");
    ASSERT_TRUE(opened.has_value()) << opened.error();
    EXPECT_EQ(pragma(opened->db(), "application_id"), kApplicationId);
    EXPECT_EQ(pragma(opened->db(), "user_version"), current_file_version());
    EXPECT_EQ(current_file_version(), 1);
    EXPECT_TRUE(backup_files(backup_folder(dir.path() / "data")).empty());
}

// One case per older version: each opens with its records, at the current
// version, after a backup that still holds the old file.
TEST(FileVersion, EveryOlderFileOpensAfterABackupAndKeepsItsRecords) {
    struct Case {
        const char* what;
        std::function<void(sql::Db&)> make;
    };
    const Case cases[] = {
        {"version 0: made before versions existed",
         [](sql::Db& db) {
             run(db, kConnectionPragmas);
             run(db, kSchemaBatch);
             run(db, "INSERT INTO stores(name, base_min, base_fee, unit_min, unit_fee) VALUES('옛 매장', 30, 1000, 10, 500);"
                     "INSERT INTO parks(last4, plate, store_id_in, store_id, store_name, in_at, biz_in, created_at) "
                     "VALUES('1234','1234',1,1,'옛 매장','2026-11-21 09:00:00','2026-11-21','2026-11-21 09:00:00');"
                     // an index that earlier programs did not make yet
                     "DROP INDEX parks_handover;");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto data = make_file(dir, c.make);

        auto opened = Store::open(data);
        ASSERT_TRUE(opened.has_value()) << opened.error();
        sql::Db& db = opened->db();
        EXPECT_EQ(pragma(db, "application_id"), kApplicationId);
        EXPECT_EQ(pragma(db, "user_version"), current_file_version());
        EXPECT_EQ(opened->park_by_id(1).value_or(Park{}).last4, "1234");
        ASSERT_EQ(opened->stores(true).size(), 1u);  // a table that holds rows is not seeded again
        EXPECT_EQ(pragma(db, "user_version"), current_file_version());
        auto index = db.query_int("SELECT count(*) FROM sqlite_schema WHERE name='parks_handover'");
        EXPECT_EQ(index.value_or(std::nullopt).value_or(0), 1);

        const auto copies = backup_files(backup_folder(data));
        ASSERT_EQ(copies.size(), 1u);
        auto old = sql::Db::open_read_only(copies.front());
        ASSERT_TRUE(old.has_value());
        EXPECT_EQ(pragma(*old, "user_version"), 0);
        EXPECT_EQ(old->query_int("SELECT count(*) FROM parks").value_or(std::nullopt).value_or(0), 1);

        opened = fail("closed");  // the next start finds nothing to do
        auto again = Store::open(data);
        ASSERT_TRUE(again.has_value()) << again.error();
        EXPECT_EQ(backup_files(backup_folder(data)).size(), 1u);
    }
}

// A newer file and a file of another program are refused with a text that
// says why, and left exactly as they were: not even the journal mode changes.
TEST(FileVersion, NewerAndForeignFilesAreRefusedUntouched) {
    struct Case {
        const char* what;
        std::int64_t application_id;
        std::int64_t version;
        std::string error;
    };
    const Case cases[] = {
        {"a newer version of ours", kApplicationId, current_file_version() + 1,
         "이 기록 파일은 더 새 포미 주차가 만들었어요(파일 형식 2판, 이 프로그램은 1판까지 읽어요). "
         "포미 주차를 새 판으로 업데이트한 뒤 다시 켜 주세요."},
        {"another program's id", 0x12345678, 1, kForeignFileText},
        {"no id but a version: another program's file", 0, 3, kForeignFileText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto data = make_file(dir, [&](sql::Db& db) {
            run(db, "CREATE TABLE theirs(x); PRAGMA application_id=" + std::to_string(c.application_id) +
                        "; PRAGMA user_version=" + std::to_string(c.version) + ";");
        });
        auto opened = Store::open(data);
        ASSERT_FALSE(opened.has_value());
        EXPECT_EQ(opened.error(), c.error);
        EXPECT_TRUE(is_sound_file_refusal(opened.error()));

        auto db = sql::Db::open_read_only(data / kDatabaseFileName);
        ASSERT_TRUE(db.has_value());
        EXPECT_EQ(pragma(*db, "application_id"), c.application_id);
        EXPECT_EQ(pragma(*db, "user_version"), c.version);
        EXPECT_EQ(journal_mode(*db), "delete");
        EXPECT_EQ(db->query_int("SELECT count(*) FROM sqlite_schema").value_or(std::nullopt).value_or(0), 1);
        EXPECT_TRUE(backup_files(backup_folder(data)).empty());
    }
}

}  // namespace
}  // namespace pomi::test
