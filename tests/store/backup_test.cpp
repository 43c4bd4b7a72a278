#include <fstream>

#include "platform/new_file.h"
#include "platform/owner_only_file.h"
#include "platform/utf8_path.h"
#include "store/backup.h"
#include "store_fixture.h"

namespace pomi::test {
namespace {

namespace fs = std::filesystem;

class BackupTest : public StoreTest {
protected:
    fs::path data() { return dir.path() / "data"; }
    fs::path first() { return data() / "backup"; }

    void add_car(const std::string& last4) {
        auto id = s().insert_entry(last4, "", s().stores(false).front(), "", "2026-11-22 09:00:00");
        ASSERT_TRUE(id.has_value());
    }
    static void touch(const fs::path& file, const std::string& content = "x") {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << content;
    }
    static std::string read(const fs::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The backup files of a folder by name, and whether anything else of ours is lying there.
    static std::vector<std::string> names_in(const fs::path& folder) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(BackupTest, DailyCopyIntoTwoFoldersOnceADay) {
    add_car("1111");
    add_car("2222");
    const fs::path second = dir.path() / "usb" / "copies";
    // An open write on the store's connection neither blocks the copy nor gets into it.
    auto tx = sql::Transaction::begin(db());
    ASSERT_TRUE(tx.has_value());
    add_car("3333");

    auto made = backup_database(data(), "  " + second.string() + "\t", false);
    ASSERT_TRUE(made.has_value()) << made.error().text();
    const fs::path a = first() / "pomi-parking-20261122.db";
    const fs::path b = second / "pomi-parking-20261122.db";
    EXPECT_EQ(*made, a.string() + ", " + b.string());
    EXPECT_EQ(records_in_sound_copy(a), 2);
    EXPECT_EQ(records_in_sound_copy(b), 2);
    ASSERT_TRUE(tx->commit().has_value());

    // The same day again: the daily copies are there, nothing is written.
    touch(a, "marker");
    auto again = backup_database(data(), second.string(), false);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, a.string() + ", " + b.string());
    EXPECT_EQ(read(a), "marker");
    EXPECT_EQ(names_in(first()), (std::vector<std::string>{"pomi-parking-20261122.db"}));
}

// The records are readable by the user who runs the program only: the
// database, its side files and every copy.
TEST_F(BackupTest, TheFileItsSideFilesAndTheCopiesAreOwnerOnly) {
    add_car("1111");
    auto made = backup_database(data(), "", true);
    ASSERT_TRUE(made.has_value()) << made.error().text();
    const fs::path db_file = s().database_path();
    for (const fs::path& file : {db_file, fs::path(db_file) += "-wal", fs::path(db_file) += "-shm",
                                 platform::utf8_path(*made)}) {
        SCOPED_TRACE(platform::path_text(file));
        ASSERT_TRUE(fs::exists(file));
        EXPECT_TRUE(platform::is_owner_only(file));
    }
}

TEST_F(BackupTest, KoreanFolderNamesForTheDataAndBothCopies) {
    const fs::path data = dir.path() / platform::utf8_path("포미 주차") / "data";
    auto opened = Store::open(data);
    ASSERT_TRUE(opened.has_value()) << opened.error().text();
    ASSERT_TRUE(opened->insert_entry("4444", "", opened->stores(false).front(), "", "2026-11-22 09:00:00"));
    const std::string second = platform::path_text(dir.path()) + "/이동식 디스크/백업";

    auto made = backup_database(data, second, false);
    ASSERT_TRUE(made.has_value()) << made.error().text();
    const fs::path a = data / "backup" / "pomi-parking-20261122.db";
    const fs::path b = platform::utf8_path(second) / "pomi-parking-20261122.db";
    EXPECT_EQ(*made, platform::path_text(a) + ", " + platform::path_text(b));
    EXPECT_EQ(records_in_sound_copy(a), 1);
    EXPECT_EQ(records_in_sound_copy(b), 1);
}

TEST_F(BackupTest, BackupNowStampsTheSecondAndReadsTheSecondFolderSetting) {
    add_car("1111");
    const fs::path second = dir.path() / "it's here";  // an apostrophe in the path
    const std::string padded = std::string(" ").append(second.string()).append(" ");
    ASSERT_TRUE(s().set_setting("backup_dir2", padded).has_value());
    auto made = s().backup_now(true);
    ASSERT_TRUE(made.has_value()) << made.error().text();
    const fs::path a = first() / "pomi-parking-20261122-100000.db";
    const fs::path b = second / "pomi-parking-20261122-100000.db";
    EXPECT_EQ(*made, a.string() + ", " + b.string());
    EXPECT_EQ(records_in_sound_copy(b), 1);

    ASSERT_TRUE(s().set_setting("backup_dir2", "   ").has_value());  // blank: one target
    clock::advance(1000);
    auto one = s().backup_now(true);
    ASSERT_TRUE(one.has_value());
    EXPECT_EQ(*one, (first() / "pomi-parking-20261122-100001.db").string());
}

TEST_F(BackupTest, EachFolderKeepsItsNewestThirtyFiles) {
    for (int day = 1; day <= 30; ++day) {
        char name[40];
        std::snprintf(name, sizeof name, "pomi-parking-202610%02d.db", day);
        touch(first() / name);
    }
    touch(first() / "notes.txt");
    touch(first() / "pomi-parking.db");                        // not a backup name
    fs::create_directories(first() / "pomi-parking-0000");     // a folder that sorts first: files only
    touch(first() / "pomi-parking-20261001-235959.db");        // a time stamp sorts before its day's copy

    auto made = backup_database(data(), "", false);
    ASSERT_TRUE(made.has_value()) << made.error().text();
    const auto names = names_in(first());
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& n) { return n.rfind("pomi-parking-2", 0) == 0; }),
              30);
    EXPECT_FALSE(fs::exists(first() / "pomi-parking-20261001-235959.db"));
    EXPECT_FALSE(fs::exists(first() / "pomi-parking-20261001.db"));
    EXPECT_TRUE(fs::exists(first() / "pomi-parking-20261002.db"));
    EXPECT_TRUE(fs::exists(first() / "pomi-parking-20261122.db"));
    EXPECT_TRUE(fs::is_directory(first() / "pomi-parking-0000"));
    EXPECT_TRUE(fs::exists(first() / "notes.txt"));
    EXPECT_TRUE(fs::exists(first() / "pomi-parking.db"));
}

TEST_F(BackupTest, UnusableSecondFolderIsReportedWhileTheFirstCopySucceeds) {
    touch(dir.path() / "plain-file");
    const fs::path second = dir.path() / "plain-file" / "usb";  // cannot be created
    auto made = run_backup(data(), second.string(), false);
    ASSERT_TRUE(made.has_value()) << made.error().text();
    EXPECT_EQ(made->written, (std::vector<fs::path>{first() / "pomi-parking-20261122.db"}));
    ASSERT_EQ(made->failures.size(), 1u);
    EXPECT_EQ(made->failures[0].rfind(second.string() + ": 폴더를 만들지 못했어요(", 0), 0u) << made->failures[0];
    EXPECT_EQ(made->text(), (first() / "pomi-parking-20261122.db").string() + " (못 쓴 곳: " + made->failures[0] + ")");
    EXPECT_GE(records_in_sound_copy(first() / "pomi-parking-20261122.db"), 0);
}

// Backups on two threads may share a folder, one named as the setting spells
// it (relative, say), the other by the data folder: neither removes the
// other's copy in progress as a leftover.
TEST_F(BackupTest, TwoBackupsIntoOneFolderAtOnceKeepEachOthersCopy) {
    add_car("1111");
    fs::create_directories(first());
    // The other backup's copy, half written: a file of the temporary-file rule like every copy in progress.
    Result<platform::NewFile> other = platform::NewFile::create(first(), "pomi-parking-20261122-090000.db");
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->write("half"));
    const std::string same_folder = fs::relative(first(), fs::current_path()).string();

    auto made = run_backup(data(), same_folder, false);
    ASSERT_TRUE(made.has_value()) << made.error().text();
    EXPECT_TRUE(fs::exists(other->path()));
    auto again = run_backup(dir.path() / "data" / "backup" / "..", same_folder, true);
    ASSERT_TRUE(again.has_value()) << again.error().text();
    EXPECT_TRUE(fs::exists(other->path()));
}

// Copies made in the same second (a closing's copy, then the one made before
// records are deleted): each is a copy of its own, never the earlier file
// handed back, so the later one holds what the deletion removes. They are
// ordered, pruned and named as made.
TEST_F(BackupTest, CopiesOfTheSameSecondAreEachACopyOfItsOwn) {
    const fs::path second = dir.path() / "usb";
    for (int day = 1; day <= 29; ++day) touch(first() / ("pomi-parking-202610" + std::string(day < 10 ? "0" : "") + std::to_string(day) + ".db"));
    for (int i = 0; i < 10; ++i) add_car(std::to_string(1000 + i));
    auto closing = run_backup(data(), second.string(), true);
    ASSERT_TRUE(closing.has_value()) << closing.error().text();
    for (int i = 0; i < 20; ++i) add_car(std::to_string(2000 + i));
    auto before_deleting = run_backup(data(), second.string(), true);
    ASSERT_TRUE(before_deleting.has_value()) << before_deleting.error().text();
    add_car("3000");
    auto third = run_backup(data(), second.string(), true);
    ASSERT_TRUE(third.has_value()) << third.error().text();

    for (const fs::path& folder : {first(), second}) {
        SCOPED_TRACE(folder.string());
        const fs::path a = folder / "pomi-parking-20261122-100000.db";
        const fs::path b = folder / "pomi-parking-20261122-100000-2.db";
        const fs::path c = folder / "pomi-parking-20261122-100000-3.db";
        EXPECT_EQ(records_in_sound_copy(a), 10);
        EXPECT_EQ(records_in_sound_copy(b), 30);
        EXPECT_EQ(records_in_sound_copy(c), 31);
        const std::vector<fs::path> copies = backup_files(folder);
        ASSERT_GE(copies.size(), 3u);
        EXPECT_EQ(std::vector<fs::path>(copies.end() - 3, copies.end()), (std::vector<fs::path>{a, b, c}));
        EXPECT_EQ(copy_to_put_back(folder), c);
    }
    EXPECT_EQ(closing->written.front(), first() / "pomi-parking-20261122-100000.db");
    EXPECT_EQ(before_deleting->written.front(), first() / "pomi-parking-20261122-100000-2.db");
    // 29 older files and the three: the two oldest went.
    EXPECT_EQ(backup_files(first()).size(), kBackupsKept);
    EXPECT_FALSE(fs::exists(first() / "pomi-parking-20261002.db"));
    EXPECT_TRUE(fs::exists(first() / "pomi-parking-20261003.db"));
}

TEST_F(BackupTest, FailuresLeaveNoFileUnderAFinalOrTemporaryName) {
    // Neither folder usable.
    touch(first());  // `backup` is a file
    touch(dir.path() / "plain");
    auto neither = backup_database(data(), (dir.path() / "plain" / "x").string(), false);
    ASSERT_FALSE(neither.has_value());
    EXPECT_EQ(neither.error().text().rfind("백업 폴더에 쓰지 못했어요 (", 0), 0u) << neither.error().text();

    // A database that cannot be copied: the copy fails, the folder is still pruned.
    const fs::path broken = dir.path() / "broken";
    touch(broken / "pomi-parking.db", std::string(8192, 'z'));
    for (int day = 1; day <= 31; ++day) touch(broken / "backup" / ("pomi-parking-202601" + std::to_string(10 + day) + ".db"));
    auto failed = backup_database(broken, "", true);
    ASSERT_FALSE(failed.has_value());
    EXPECT_NE(failed.error().text().find("복사 실패"), std::string::npos) << failed.error().text();
    const auto left = names_in(broken / "backup");
    EXPECT_EQ(left.size(), 30u);  // no partial copy under any name, the oldest pruned
    EXPECT_EQ(left.front(), "pomi-parking-20260112.db");

    // No data folder at all.
    auto missing = backup_database(dir.path() / "nowhere" / "data", "", false);
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().text().rfind("백업용으로 못 열었어요: ", 0), 0u) << missing.error().text();
}

// A database that is gone or empty gives no copy: the backup never makes the
// database file, never keeps a copy without the records table under a backup
// name, and every good copy stays.
TEST_F(BackupTest, AMissingOrEmptyDatabaseGivesNoCopyAndKeepsTheGoodOnes) {
    add_car("1111");
    for (int day = 1; day <= 30; ++day) {
        char name[40];
        std::snprintf(name, sizeof name, "pomi-parking-202610%02d.db", day);
        ASSERT_TRUE(backup_database(data(), "", false).has_value());
        fs::rename(first() / "pomi-parking-20261122.db", first() / name);
    }
    const std::vector<std::string> good = names_in(first());
    ASSERT_EQ(good.size(), 30u);
    const fs::path file = s().database_path();
    store.reset();

    struct Case {
        const char* what;
        bool file_left;  // an empty file stays at the database's name
        const char* error;
    };
    const Case cases[] = {
        {"deleted", false, "백업용으로 못 열었어요: 파일이나 폴더가 없어요."},
        {"empty", true, "복사본 검사 실패(기록 표가 없는 빈 파일)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* side : {"", "-wal", "-shm"}) fs::remove(fs::path(file) += side);
        if (c.file_left) touch(file, "");
        auto made = backup_database(data(), "", false);
        ASSERT_FALSE(made.has_value());
        EXPECT_NE(made.error().text().find(c.error), std::string::npos) << made.error().text();
        EXPECT_EQ(fs::exists(file), c.file_left);
        if (c.file_left) {
            EXPECT_EQ(fs::file_size(file), 0u);
        }
        EXPECT_EQ(names_in(first()), good);
        for (const std::string& name : good) EXPECT_EQ(records_in_sound_copy(first() / name), 1) << name;
    }
}

// The records' file lost after a daily copy and a later closing copy of the
// same day: the start names the closing copy, made last. The new, empty file
// gets no daily copy beside copies with records, and an empty copy left by an
// earlier start is never named as the newest.
TEST_F(BackupTest, TheCopyMadeLastIsNamedAndAnEmptyFileGetsNoDailyCopyBesideCopiesWithRecords) {
    for (int i = 0; i < 8; ++i) add_car(std::to_string(1000 + i));
    set_now("2026-12-16 10:00:00");
    ASSERT_TRUE(run_backup(data(), "", false).has_value());
    for (int i = 0; i < 3; ++i) add_car(std::to_string(2000 + i));
    set_now("2026-12-16 21:00:00");
    ASSERT_TRUE(run_backup(data(), "", true).has_value());
    ASSERT_EQ(records_in_sound_copy(first() / "pomi-parking-20261216.db"), 8);
    ASSERT_EQ(records_in_sound_copy(first() / "pomi-parking-20261216-210000.db"), 11);
    const fs::path file = s().database_path();
    const auto lose_the_file = [&] {
        store.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(fs::path(file) += suffix);
    };

    for (const char* day : {"2026-12-17 09:00:00", "2026-12-18 09:00:00"}) {
        SCOPED_TRACE(day);
        lose_the_file();
        set_now(day);
        auto opened = Store::open(data());
        ASSERT_TRUE(opened.has_value()) << opened.error().text();
        ASSERT_TRUE(opened->made_beside_backups());
        EXPECT_NE(opened->made_beside_backups()->find("가장 최근: pomi-parking-20261216-210000.db."), std::string::npos)
            << *opened->made_beside_backups();
        store.emplace(std::move(*opened));

        const std::vector<std::string> before = names_in(first());
        auto daily = run_backup(data(), "", false);
        ASSERT_TRUE(daily.has_value()) << daily.error().text();
        EXPECT_TRUE(daily->written.empty() && daily->failures.empty()) << daily->text();
        EXPECT_EQ(names_in(first()), before);
        // What an earlier version left: an empty daily copy of the new file.
        if (!fs::exists(first() / "pomi-parking-20261217.db")) {
            ASSERT_TRUE(db().run("VACUUM INTO ?1", {sql::text((first() / "pomi-parking-20261217.db").string())}));
        }
    }
    // A time-stamped copy asked for is made all the same.
    auto asked = run_backup(data(), "", true);
    ASSERT_TRUE(asked.has_value()) << asked.error().text();
    EXPECT_EQ(asked->written.size(), 1u);
}

}  // namespace
}  // namespace pomi::test
