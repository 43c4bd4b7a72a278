/*
 * Checks what Store::open leaves behind and what it says when it cannot open. On success it leaves
 * the schema, the seeded rows and the journal settings; on failure it gives an error text and
 * kind, for files that are not databases, empty files beside backups, folders that cannot be made
 * and seeding that fails. The StoreTest fixture opens a store on a missing data folder before each
 * TEST_F and offers s(), db(), count() and exec() on it. The plain TESTs open their own TempDir,
 * and some reopen it several times to see what one start leaves for the next. The last tests pin
 * password_hash and new_salt.
 */
#include <fstream>
#include <functional>
#include <vector>

#include "core/src/plate.h"
#include "platform/error_text.h"
#include "store/password.h"
#include "store_fixture.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/store_access.h"

namespace pomi::test {
namespace {

namespace fs = std::filesystem;

// Reads sqlite_master for one object type and leaves out SQLite's own sqlite_ entries. It sorts by
// name so the result can be compared with a fixed vector; a failed step ends the loop early, and
// an unreadable name becomes "?" so the comparison shows it.
std::vector<std::string> names_of(sql::Db& db, const char* type) {
    std::vector<std::string> out;
    auto st = db.prepare("SELECT name FROM sqlite_master WHERE type=?1 AND name NOT LIKE 'sqlite_%' ORDER BY name");
    EXPECT_TRUE(st.has_value());
    EXPECT_TRUE(st->bind(1, std::string_view(type)).has_value());
    while (auto row = st->step()) {
        if (!*row) break;
        out.push_back(st->column_text(0).value_or("?"));
    }
    return out;
}

using OpenTest = StoreTest;

TEST_F(OpenTest, MissingFolderGetsSchemaAndExactlyTheDefaultRows) {
    // The fixture's open made the data folder and the database file in it.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "data" / "pomi-parking.db"));
    EXPECT_EQ(names_of(db(), "table"),
              (std::vector<std::string>{"audit", "closings", "discount_kinds", "full_reasons", "locations", "parks",
                                        "settings", "stores", "users"}));
    // Only the indexes the program makes are listed, in name order, since SQLite's automatic ones
    // start with sqlite_.
    EXPECT_EQ(names_of(db(), "index"),
              (std::vector<std::string>{"audit_at", "audit_corrections", "audit_park", "parks_biz_in", "parks_biz_in_at",
                                        "parks_biz_out", "parks_full_out", "parks_handover", "parks_open",
                                        "parks_plate"}));

    // The three seeded stores come back in the order of default_stores(), with sort 0, 1 and 2 and
    // each one active.
    auto stores = s().stores(true);
    ASSERT_EQ(stores.size(), 3u);
    const auto defaults = default_stores();
    const std::uint32_t colors[] = {0x2563C9, 0xB42373, 0x6D3FC0};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(stores[i].policy, defaults[i]);
        EXPECT_EQ(stores[i].sort, static_cast<std::int64_t>(i));
        EXPECT_EQ(stores[i].color, colors[i]);
        EXPECT_TRUE(stores[i].active);
    }
    EXPECT_EQ(count("SELECT count(*) FROM discount_kinds"), 4);

    const auto locs = s().locations(true);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& l : locs) pairs.emplace_back(l.name, l.short_name);
    EXPECT_EQ(pairs, (std::vector<std::pair<std::string, std::string>>{
                         {"공예관", "공"}, {"공예관 외부", "공외"}, {"보안실", "보"}, {"공영주차장", "공영"},
                         {"지하주차장", "지하"}}));
    EXPECT_EQ(s().full_reasons(), (std::vector<std::string>{"잘못 입차", "처리 누락", "사장 지시", "기타"}));

    // The seeded admin account takes the default password, and this login writes the single audit
    // row counted below.
    EXPECT_EQ(s().accounts(), (std::vector<AdminAccount>{{"admin", true}}));
    auto login = s().login("admin", "lotus");
    ASSERT_TRUE(login.has_value()) << login.error().text();
    EXPECT_TRUE(*login);

    for (const char* table : {"parks", "audit", "closings", "settings"})
        EXPECT_EQ(count(std::string("SELECT count(*) FROM ") + table), table == std::string("audit") ? 1 : 0)
            << table;  // the one audit row is the login above
}

// journal_mode is read as text and synchronous as a number, so FULL shows as 2 and NORMAL as 1.
TEST_F(OpenTest, RunsInWalWithFullSync) {
    auto st = db().prepare("PRAGMA journal_mode");
    ASSERT_TRUE(st && st->step().value_or(false));
    EXPECT_EQ(st->column_text(0), "wal");
    EXPECT_EQ(count("PRAGMA synchronous"), 2);  // FULL
    s().relax_commit_sync();  // the purge's own connection
    EXPECT_EQ(count("PRAGMA synchronous"), 1);  // NORMAL
}

TEST_F(OpenTest, ReopeningInsertsNothingAndRestoresOnlyEmptyTables) {
    exec("DELETE FROM locations; UPDATE full_reasons SET active=0;");
    // The old store is destroyed before the reopen so its connection closes first.
    store.reset();
    auto again = Store::open(dir.path() / "data");
    ASSERT_TRUE(again.has_value()) << again.error().text();
    store.emplace(std::move(*again));
    EXPECT_EQ(count("SELECT count(*) FROM stores"), 3);
    EXPECT_EQ(count("SELECT count(*) FROM discount_kinds"), 4);
    EXPECT_EQ(count("SELECT count(*) FROM users"), 1);
    // Seeding is decided per table by whether it has any rows. Locations were emptied, so all 5
    // come back; full_reasons still holds 4 hidden rows, so nothing is added there.
    EXPECT_EQ(s().locations(false).size(), 5u);      // deleted: seeded again
    EXPECT_TRUE(s().full_reasons().empty());          // hidden: left alone
    EXPECT_EQ(count("SELECT count(*) FROM full_reasons"), 4);
}

TEST(OpenFailure, FileThatIsNotADatabaseGivesTheOpenError) {
    TempDir dir;
    {
        std::ofstream f(dir.path() / "pomi-parking.db", std::ios::binary);
        f << std::string(4096, 'x');
    }
    // The TempDir itself is given as the data folder, so the 4096 bytes of 'x' sit at the
    // database's name.
    auto opened = Store::open(dir.path());
    ASSERT_FALSE(opened.has_value());
    // The text joins the store's step prefix, a Korean description and SQLite's own message in
    // parentheses.
    EXPECT_EQ(opened.error().text(), "기록 파일 준비 실패: 파일이 망가졌어요. (file is not a database)");
    EXPECT_EQ(opened.error().kind(), ErrorKind::Damaged);
}

// A missing database is made as at a first start; when daily copies lie in
// the backup folder, the store says so, with the newest copy's name.
TEST(OpenFailure, AMissingFileBesideBackupsIsMadeAndTheNewestCopyNamed) {
    // The newest copy goes by the full stamp, so 20261121-093000 beats the plain 20261121 of that
    // day; a .part leftover of an interrupted backup counts as no copy.
    const struct {
        const char* what;
        std::vector<const char*> backups;
        const char* newest;  // nullptr: nothing to say
    } cases[] = {
        {"daily and time-stamped copies",
         {"pomi-parking-20261120.db", "pomi-parking-20261121-093000.db", "pomi-parking-20261121.db"},
         "pomi-parking-20261121-093000.db"},
        {"no backup folder", {}, nullptr},
        {"only a leftover of an interrupted backup", {".pomi-parking-20261121.db.5-0.part"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto backups = dir.path() / "backup";
        std::filesystem::create_directories(backups);
        for (const char* name : c.backups) std::ofstream(backups / name) << "copy";
        auto opened = Store::open(dir.path());
        ASSERT_TRUE(opened.has_value()) << opened.error().text();
        EXPECT_EQ(opened->stores(true).size(), 3u);  // made and seeded as at a first start
        if (c.newest == nullptr) {
            EXPECT_FALSE(opened->made_beside_backups()) << *opened->made_beside_backups();
            continue;
        }
        ASSERT_TRUE(opened->made_beside_backups());
        const std::string& text = *opened->made_beside_backups();
        EXPECT_EQ(text.rfind("기록 파일(pomi-parking.db)이 없어서 새로 만들었어요.", 0), 0u) << text;
        EXPECT_NE(text.find(std::string("가장 최근: ") + c.newest + "."), std::string::npos) << text;
        // Said once, when the file was made: the next start finds it there.
        opened = Result<Store>(refuse("closed"));
        auto again = Store::open(dir.path());
        ASSERT_TRUE(again.has_value());
        EXPECT_FALSE(again->made_beside_backups());
    }
}

// A zero-byte file means lost records only when a real copy lies in backup. Then the open is
// refused with the folder to restore from and the file is left as it was; otherwise the empty file
// is treated as a first start.
TEST(OpenFailure, EmptyFileBesideBackupsIsDamageNotAFirstStart) {
    struct Case {
        const char* what;
        const char* backup;  // a file put into data/backup, or ""
        bool damage;
    };
    const Case cases[] = {
        {"a daily copy", "pomi-parking-20261121.db", true},
        {"a time-stamped copy", "pomi-parking-20261121-093000.db", true},
        {"no backup folder", "", false},
        {"only a leftover of an interrupted backup", ".pomi-parking-20261121.db.5-0.part", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto backups = dir.path() / "backup";
        { std::ofstream f(dir.path() / "pomi-parking.db", std::ios::binary); }  // zero bytes
        if (*c.backup) {
            std::filesystem::create_directories(backups);
            std::ofstream(backups / c.backup) << "copy";
        }
        auto opened = Store::open(dir.path());
        ASSERT_EQ(opened.has_value(), !c.damage);
        if (!c.damage) {
            EXPECT_EQ(opened->stores(true).size(), 3u);  // a first start: seeded
            continue;
        }
        EXPECT_EQ(opened.error().text(), "기록 파일 열기 실패: pomi-parking.db 파일이 비어 있어요(0바이트). "
                                  "백업 폴더의 복사본으로 되살려 주세요: " + backups.string());
        EXPECT_EQ(opened.error().kind(), ErrorKind::Damaged);
        EXPECT_EQ(std::filesystem::file_size(dir.path() / "pomi-parking.db"), 0u);  // left as it was
    }
}

TEST(OpenFailure, FolderThatCannotBeMadeGivesTheFolderError) {
    TempDir dir;
    { std::ofstream f(dir.path() / "plain-file"); }
    // A plain file stands where a folder must be made, so the data folder cannot be created.
    auto opened = Store::open(dir.path() / "plain-file" / "data");
    ASSERT_FALSE(opened.has_value());
    EXPECT_TRUE(opened.error().text().starts_with("data 폴더를 못 만듦: ")) << opened.error().text();
}

TEST(OpenFailure, FailedSeedingLeavesEveryTableEmptySoTheNextStartSeedsAgain) {
    TempDir dir;
    {
        auto first = Store::open(dir.path());
        ASSERT_TRUE(first.has_value());
        // The first start seeded the tables; they are emptied and inserts into full_reasons are
        // made to abort, so the next start's seeding fails partway.
        ASSERT_TRUE(test::store_db(*first).exec("DELETE FROM stores; DELETE FROM discount_kinds; DELETE FROM locations; "
                                     "DELETE FROM full_reasons; DELETE FROM users;"
                                     "CREATE TRIGGER no_reasons BEFORE INSERT ON full_reasons "
                                     "BEGIN SELECT RAISE(ABORT, 'reasons refused'); END;")
                        .has_value());
    }
    auto failed = Store::open(dir.path());
    ASSERT_FALSE(failed.has_value());
    // The store adds no prefix of its own to a seeding failure here.
    EXPECT_EQ(failed.error().text(), "reasons refused");  // the database's text alone

    auto db = sql::Db::open(dir.path() / "pomi-parking.db");
    ASSERT_TRUE(db.has_value());
    // Stores and users are empty again even though they are seeded before the reasons fail. The
    // whole seeding is undone, and no transaction stays open, so the next start sees empty tables
    // and seeds again.
    for (const char* table : {"stores", "discount_kinds", "locations", "users"}) {
        auto n = db->query_int(std::string("SELECT count(*) FROM ") + table);
        EXPECT_EQ(n.value_or(std::nullopt).value_or(-1), 0) << table;
    }
    EXPECT_FALSE(db->in_transaction());
    ASSERT_TRUE(db->exec("DROP TRIGGER no_reasons").has_value());

    // With the trigger gone, the same folder seeds fully on the next start.
    auto healed = Store::open(dir.path());
    ASSERT_TRUE(healed.has_value()) << healed.error().text();
    EXPECT_EQ(healed->stores(true).size(), 3u);
    EXPECT_EQ(healed->full_reasons().size(), 4u);
}

TEST(OpenSeeding, InitialPasswordComesFromItsSetting) {
    TempDir other;
    {
        auto first = Store::open(other.path());
        ASSERT_TRUE(first.has_value());
        ASSERT_TRUE(first->set_setting("initial_password", "rose").has_value());
        ASSERT_TRUE(test::store_db(*first).exec("DELETE FROM users").has_value());
    }
    auto reopened = Store::open(other.path());
    ASSERT_TRUE(reopened.has_value());
    EXPECT_TRUE(reopened->login("admin", "rose").has_value());
    EXPECT_EQ(reopened->login("admin", "lotus").error().text(), "아이디나 비밀번호가 틀려요");
}

TEST(Password, HashIsSaltedSha256InLowerCaseHex) {
    // Fixed digests pin password_hash's output, including for an empty salt and an empty password,
    // so stored logins keep matching.
    EXPECT_EQ(password_hash("", ""), "e7ab7ed968030a1cebf3929e85e067b7248e595884c95218f1b987d57f31d0d6");
    EXPECT_EQ(password_hash("salt", "pw"), "8adbff431e4ff347afa50c8446cbc3a1ac5dc86f13ad998b0ee63b1ae3f04a66");
}

TEST(Password, SaltsDifferEvenUnderAFixedClock) {
    std::string a, b;
    {
        // Within this scope the clock stands still, so the two salts differing shows new_salt does
        // not rest on the time alone.
        FixedClock fixed(1'800'000'000);
        a = new_salt();
        b = new_salt();
    }
    EXPECT_NE(a, b);
    EXPECT_NE(password_hash(a, "pw"), password_hash(b, "pw"));
    for (const std::string& salt : {a, b}) {
        // Each salt is at least 16 characters of lowercase hex.
        EXPECT_GE(salt.size(), 16u);
        EXPECT_EQ(salt.find_first_not_of("0123456789abcdef"), std::string::npos) << salt;
    }
}

}  // namespace
}  // namespace pomi::test
