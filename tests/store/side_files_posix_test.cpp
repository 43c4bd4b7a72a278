// The database file and its -wal parted by a crash and a file moved or put
// back: a log is played into a file only when it is that file's, no file is
// made beside a log that holds records, and a kill never takes a saved record
// with it.
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "killed_child.h"
#include "store/backup.h"
#include "store/copy_mark.h"
#include "store/left_log_check.h"
#include "store_fixture.h"
#include "tests/support/file_text.h"
#include "tests/support/fixed_clock.h"

namespace pomi::test {
namespace {

namespace fs = std::filesystem;

std::int64_t enter(Store& store, int n) {
    auto id = store.insert_entry(std::to_string(1000 + n % 9000), "", store.stores(false).front(), "",
                                 "2026-11-22 09:00:00");
    return id ? *id : -1;
}

// Opens the store of `data` in a child, saves `entries` entries and kills the
// child once they are saved: the -wal holds them, as after a power cut.
void save_and_crash(const fs::path& data, int entries) {
    const ChildRun run = fork_and_kill(
        [&](const std::function<void()>& ready) {
            auto store = Store::open(data);
            if (!store) ::_exit(3);
            for (int i = 0; i < entries; ++i)
                if (enter(*store, i) < 0) ::_exit(4);
            ready();
            for (;;) ::pause();
        },
        std::chrono::microseconds(0));
    ASSERT_TRUE(run.killed) << "the child ended before it saved everything";
}

std::int64_t records_of(const fs::path& data) {
    auto store = Store::open(data);
    if (!store) return -1;
    return store_db(*store).query_int("SELECT count(*) FROM parks").value_or(std::nullopt).value_or(-1);
}

// Saves 30 entries more in a child killed afterwards (some only in the -wal),
// copies `put_back` over the records' file alone and starts: the start names
// the -wal and says to move it, never "damaged", and changes no byte of either.
void expect_put_back_refused_by_the_logs_name(const fs::path& data, const fs::path& put_back) {
    const fs::path file = data / kDatabaseFileName;
    save_and_crash(data, 30);
    ASSERT_GT(fs::file_size(side_file(file, "-wal")), 0u);
    fs::copy_file(put_back, file, fs::copy_options::overwrite_existing);
    const std::string restored = testing::read_file(file);
    const std::string log = testing::read_file(side_file(file, "-wal"));

    auto opened = Store::open(data);
    ASSERT_FALSE(opened.has_value()) << "the copy was opened with another file's log";
    EXPECT_EQ(opened.error().kind(), ErrorKind::ForeignFile) << opened.error().text();
    const std::string& box = opened.error().text();
    EXPECT_NE(box.find(side_file(file, "-wal").string() + " 파일은 이 사본의 것이 아니라"), std::string::npos) << box;
    EXPECT_NE(box.find("다른 폴더로 옮긴 뒤 다시 켜 주세요"), std::string::npos) << box;
    EXPECT_EQ(box.find("망가졌어요"), std::string::npos) << box;
    EXPECT_TRUE(testing::read_file(file) == restored) << "the copy was written to";
    EXPECT_TRUE(testing::read_file(side_file(file, "-wal")) == log) << "the log was changed";
}

// A start finds the records' file missing (or empty) and a side file that
// holds records beside it: it makes no file, leaves every byte of the side
// file and says where the records are; with the file put back they all read.
TEST(SideFiles, NoFileIsMadeBesideALogOrJournalThatHoldsRecords) {
    const struct {
        const char* what;
        const char* suffix;
        bool empty_file_left;
    } cases[] = {
        {"file moved away, its -wal left", "-wal", false},
        {"file emptied, its -wal left", "-wal", true},
        {"file moved away, a -journal left", "-journal", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path data = dir.path() / "data";
        const fs::path file = data / kDatabaseFileName;
        const fs::path moved = dir.path() / "moved.db";
        save_and_crash(data, 12);
        ASSERT_GT(fs::file_size(side_file(file, "-wal")), 0u);
        if (std::string(c.suffix) == "-journal") fs::rename(side_file(file, "-wal"), side_file(file, "-journal"));
        fs::rename(file, moved);
        if (c.empty_file_left) std::ofstream(file, std::ios::binary).flush();
        const std::string left = testing::read_file(side_file(file, c.suffix));

        auto opened = Store::open(data);
        ASSERT_FALSE(opened.has_value()) << "a file was made beside " << c.suffix;
        const std::string& text = opened.error().text();
        EXPECT_EQ(text.rfind("기록 파일 열기 실패: pomi-parking.db 파일이 없는데", 0), 0u) << text;
        EXPECT_NE(text.find(side_file(file, c.suffix).string() + " 파일에 남아 있어서"), std::string::npos) << text;
        EXPECT_EQ(opened.error().kind(), ErrorKind::ForeignFile);
        EXPECT_TRUE(testing::read_file(side_file(file, c.suffix)) == left) << "the side file was changed";
        EXPECT_EQ(fs::exists(file), c.empty_file_left);
        if (c.empty_file_left) {
            EXPECT_EQ(fs::file_size(file), 0u);
        }

        if (std::string(c.suffix) != "-wal") continue;  // a journal of a killed writer has nothing to give
        fs::rename(moved, file);
        EXPECT_EQ(records_of(data), 12);
    }
}

// Every copy the program makes carries the copy mark; the records' file never does.
TEST(SideFiles, EveryCopyIsMarkedAndTheRecordsFileIsNot) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    {
        auto store = Store::open(data);
        ASSERT_TRUE(store.has_value()) << store.error().text();
        enter(*store, 1);
    }
    FixedClock fixed("2026-11-22 10:00:00");
    std::vector<fs::path> copies;
    for (const bool timestamped : {false, true}) {
        auto made = run_backup(data, (dir.path() / "second").string(), timestamped);
        ASSERT_TRUE(made.has_value()) << made.error().text();
        ASSERT_TRUE(made->failures.empty()) << made->text();
        copies.insert(copies.end(), made->written.begin(), made->written.end());
    }
    auto before_upgrade = backup_before_upgrade(data);
    ASSERT_TRUE(before_upgrade.has_value()) << before_upgrade.error().text();
    copies.push_back(*before_upgrade);
    ASSERT_EQ(copies.size(), 5u);
    for (const fs::path& copy : copies) {
        EXPECT_TRUE(marked_as_copy(copy)) << copy;
        EXPECT_EQ(records_in_sound_copy(copy), 1) << copy;
    }
    EXPECT_FALSE(marked_as_copy(data / kDatabaseFileName));
}

// A daily copy put back over the records after a crash, the old -wal left
// beside it: the start names the -wal and says to move it, never "damaged",
// and changes no byte of either. With the -wal moved the copy opens as the
// records, loses its mark, and a crash after that keeps what was saved.
TEST(SideFiles, ACopyPutBackBesideTheOldLogIsRefusedByTheLogsNameUntilItIsMoved) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    const fs::path file = data / kDatabaseFileName;
    {
        auto store = Store::open(data);
        ASSERT_TRUE(store.has_value()) << store.error().text();
        for (int i = 0; i < 8; ++i) enter(*store, i);
    }
    auto daily = run_backup(data, "", false);
    ASSERT_TRUE(daily.has_value()) << daily.error().text();
    ASSERT_NO_FATAL_FAILURE(expect_put_back_refused_by_the_logs_name(data, daily->written.front()));

    fs::rename(side_file(file, "-wal"), dir.path() / "old-wal");
    fs::remove(side_file(file, "-shm"));
    EXPECT_EQ(records_of(data), 8);
    EXPECT_FALSE(marked_as_copy(file));
    save_and_crash(data, 5);
    EXPECT_EQ(records_of(data), 13);
}

// Setting or clearing the mark fails with the system's own kind, so that the
// start does not take a file it could not open or write for a damaged one
// (and point at the backups); only a file that reads as no SQLite file is
// refused as such, and left as it was.
TEST(SideFiles, TheMarkFailsWithTheSystemsKind) {
    TempDir dir;
    fs::create_directory(dir.path() / "folder");
    {
        std::ofstream(dir.path() / "notes.db") << "not records at all, but more than a header's fifty-two bytes long";
    }
    const std::string notes = testing::read_file(dir.path() / "notes.db");
    struct Case {
        const char* name;
        ErrorKind kind;
    };
    for (const Case c : {Case{"missing.db", ErrorKind::NotFound}, Case{"folder", ErrorKind::NotAFile},
                         Case{"notes.db", ErrorKind::Other}}) {
        const Status marked = set_copy_mark(dir.path() / c.name, true);
        ASSERT_FALSE(marked.has_value()) << c.name;
        EXPECT_EQ(marked.error().kind(), c.kind) << c.name << ": " << marked.error().text();
        EXPECT_TRUE(marked.error().text().starts_with("사본 표시를 쓰지 못했어요: ")) << marked.error().text();
    }
    EXPECT_TRUE(testing::read_file(dir.path() / "notes.db") == notes) << "a file of another kind was changed";

    const fs::path data = dir.path() / "data";
    { ASSERT_TRUE(Store::open(data).has_value()); }
    const fs::path records = data / kDatabaseFileName;
    ASSERT_TRUE(set_copy_mark(records, true).has_value());
    EXPECT_TRUE(marked_as_copy(records));
    ASSERT_TRUE(set_copy_mark(records, false).has_value());
    EXPECT_FALSE(marked_as_copy(records));
}

// What an earlier version left: copies made before copies were marked. One of
// them put back over the records after a crash, the old -wal beside it: the
// start reads the two together on copies of its own, finds that they do not
// fit, and refuses by the -wal's name, writing nothing; the program's own
// copies without a mark are marked by then, and those of the second folder by
// the next backup into it. Files that are not plainly the program's copies
// are left as they are.
TEST(SideFiles, ACopyWithoutTheMarkPutBackBesideTheOldLogIsRefusedByTheLogsName) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    const fs::path file = data / kDatabaseFileName;
    const fs::path second = dir.path() / "usb";
    const fs::path upgrade = upgrade_backup_folder(data) / "pomi-parking-20261122-095959.db";
    {
        auto store = Store::open(data);
        ASSERT_TRUE(store.has_value()) << store.error().text();
        for (int i = 0; i < 8; ++i) enter(*store, i);
    }
    FixedClock fixed("2026-11-22 10:00:00");
    auto daily = run_backup(data, second.string(), false);
    ASSERT_TRUE(daily.has_value() && daily->written.size() == 2) << (daily ? daily->text() : daily.error().text());
    const fs::path copy = daily->written.front();
    const fs::path earlier = dir.path() / "earlier-version-copy.db";  // kept where no start marks it
    fs::create_directories(upgrade.parent_path());
    for (const fs::path& other : {upgrade, earlier}) fs::copy_file(copy, other);
    // Left alone: a name the program does not give its copies, a copy with a
    // side file of its own (another program may have it open), a link.
    const fs::path other_name = backup_folder(data) / "pomi-parking-old.db";
    const fs::path with_log = backup_folder(data) / "pomi-parking-20261101.db";
    const fs::path link = backup_folder(data) / "pomi-parking-20261102.db";
    const fs::path linked = dir.path() / "elsewhere.db";
    for (const fs::path& other : {other_name, with_log, linked}) fs::copy_file(copy, other);
    std::ofstream(side_file(with_log, "-journal")) << "x";
    fs::create_symlink(linked, link);
    const std::vector<fs::path> unmarked{copy, daily->written.back(), upgrade, earlier, other_name, with_log, linked};
    for (const fs::path& c : unmarked) ASSERT_TRUE(set_copy_mark(c, false)) << c;

    ASSERT_NO_FATAL_FAILURE(expect_put_back_refused_by_the_logs_name(data, earlier));
    EXPECT_FALSE(fs::exists(left_log_check_folder(data)));
    EXPECT_TRUE(marked_as_copy(copy));
    EXPECT_TRUE(marked_as_copy(upgrade));
    EXPECT_FALSE(marked_as_copy(daily->written.back())) << "the second folder is not the start's";
    for (const fs::path& other : {other_name, with_log, linked}) EXPECT_FALSE(marked_as_copy(other)) << other;

    // The -wal moved aside, the copy opens as the records; the next backup
    // marks the second folder's old copy.
    fs::rename(side_file(file, "-wal"), dir.path() / "old-wal");
    fs::remove(side_file(file, "-shm"));
    EXPECT_EQ(records_of(data), 8);
    ASSERT_TRUE(run_backup(data, second.string(), true));
    EXPECT_TRUE(marked_as_copy(daily->written.back()));
    // The program's own log, left by a crash, still fits and is read.
    save_and_crash(data, 5);
    EXPECT_EQ(records_of(data), 13);
}

// A file that reads as damaged even without the -wal beside it is said to be
// damaged, not a copy, and nothing is written.
TEST(SideFiles, AFileDamagedEvenWithoutTheLogBesideItIsCalledDamaged) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    const fs::path file = data / kDatabaseFileName;
    {
        auto store = Store::open(data);
        ASSERT_TRUE(store.has_value()) << store.error().text();
        for (int i = 0; i < 20; ++i) enter(*store, i);
    }
    save_and_crash(data, 3);
    std::string bytes = testing::read_file(file);
    ASSERT_GT(bytes.size(), 4096u);
    std::fill(bytes.begin() + 4096, bytes.end(), '\x5a');  // every page but the first
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    auto opened = Store::open(data);
    ASSERT_FALSE(opened.has_value());
    EXPECT_EQ(opened.error().kind(), ErrorKind::Damaged) << opened.error().text();
    EXPECT_NE(opened.error().text().find("망가졌어요"), std::string::npos) << opened.error().text();
    EXPECT_TRUE(testing::read_file(file) == bytes) << "the file was written to";
}

}  // namespace
}  // namespace pomi::test
