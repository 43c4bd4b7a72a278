// The database file deleted, moved away or replaced under the running store:
// the connection still holds the old file, so a write would go where nobody
// finds it again. Every write is refused and nothing counts as saved.
#include <fstream>
#include <functional>
#include <iterator>

#include "store/backup.h"
#include "store/copy_mark.h"
#include "store_fixture.h"
#include "tests/support/file_text.h"

namespace pomi::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRefused = "열어 둔 파일이 지워졌거나 옮겨졌거나 다른 파일로 바뀌어서 쓰지 않았어요.";

class FileReplacedTest : public StoreTest {
protected:
    fs::path file() { return s().database_path(); }
    std::int64_t enter(const std::string& last4) {
        auto id = s().insert_entry(last4, "", s().stores(false).front(), "", "2026-11-22 09:00:00");
        EXPECT_TRUE(id.has_value()) << id.error().text();
        return id.value_or(0);
    }
};

TEST_F(FileReplacedTest, WritesToAFileNoLongerAtItsPathAreRefused) {
    const std::int64_t parked = enter("1111");
    const fs::path moved = dir.path() / "moved.db";
    const fs::path other = dir.path() / "other.db";

    struct Case {
        const char* what;
        std::function<void()> lose;
    };
    const Case cases[] = {
        {"moved away", [&] { fs::rename(file(), moved); }},
        {"replaced by a copy of itself", [&] {
             ASSERT_TRUE(db().run("VACUUM INTO ?1", {sql::text(other.string())}));
             fs::rename(other, file());
         }},
        {"deleted", [&] { fs::remove(file()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.lose();
        auto entry = s().insert_entry("2222", "", s().stores(false).front(), "", "2026-11-22 09:30:00");
        ASSERT_FALSE(entry.has_value());
        EXPECT_EQ(entry.error().text().rfind(std::string("입차 저장 실패: ") + kRefused, 0), 0u) << entry.error().text();
        EXPECT_NE(entry.error().text().find(file().string()), std::string::npos) << entry.error().text();

        const std::optional<Park> car = s().park_by_id(parked);
        ASSERT_TRUE(car);
        ExitRequest request;
        request.out_at = "2026-11-22 10:00:00";
        request.store = s().stores(false).front();
        auto exit = s().settle_exit(*car, request, "출차");
        ASSERT_FALSE(exit.has_value());
        EXPECT_EQ(exit.error().text().rfind(std::string("출차 저장 실패: ") + kRefused, 0), 0u) << exit.error().text();

        auto closed = s().close_day("2026-11-22", true);
        ASSERT_FALSE(closed.has_value());
        EXPECT_EQ(closed.error().text().rfind(std::string("마감 안 됨: ") + kRefused, 0), 0u) << closed.error().text();

        // Nothing went into the file the store still holds either.
        EXPECT_EQ(count("SELECT count(*) FROM parks"), 1);
        EXPECT_EQ(count("SELECT count(*) FROM closings"), 0);
        EXPECT_EQ(s().park_by_id(parked)->status, ParkStatus::In);

        // The store opens the file at the path again for the next case.
        const fs::path data = s().data_dir();
        store.reset();
        if (fs::exists(moved)) fs::rename(moved, data / kDatabaseFileName);
        auto reopened = Store::open(data);
        ASSERT_TRUE(reopened.has_value()) << reopened.error().text();
        store.emplace(std::move(*reopened));
    }
}

// Nothing in the data folder changes, only the name of a folder on its path:
// the file is no longer at its path all the same.
TEST_F(FileReplacedTest, AWriteAfterAFolderOnThePathWasMovedIsRefused) {
    const fs::path data = s().data_dir();
    const fs::path above = data.parent_path();
    const fs::path above_moved = above.string() + "-moved";
    const struct {
        const char* what;
        fs::path from, to;
    } cases[] = {
        {"the data folder", data, above / "moved-folder"},
        {"the folder above it", above, above_moved},
    };
    enter("1111");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::rename(c.from, c.to);
        auto entry = s().insert_entry("2222", "", s().stores(false).front(), "", "2026-11-22 09:30:00");
        store.reset();
        fs::rename(c.to, c.from);
        ASSERT_FALSE(entry.has_value());
        EXPECT_EQ(entry.error().text().rfind(std::string("입차 저장 실패: ") + kRefused, 0), 0u) << entry.error().text();

        auto reopened = Store::open(data);
        ASSERT_TRUE(reopened.has_value()) << reopened.error().text();
        store.emplace(std::move(*reopened));
        EXPECT_EQ(count("SELECT count(*) FROM parks"), 1);
    }
}

// A copy renamed over the file while the store runs (a backup put back):
// nothing of the store's log or index stays beside it, whether the store
// closes, refuses a write first, or is killed after refusing one.
TEST_F(FileReplacedTest, ACopyPutInPlaceGetsNoneOfTheStoresSideFiles) {
    for (const bool write_first : {false, true}) {
        SCOPED_TRACE(write_first ? "a write refused first" : "closed at once");
        const fs::path data = s().data_dir();
        const fs::path db_file = file();
        const fs::path copy = dir.path() / "copy.db";
        fs::remove(copy);
        enter("3001");
        ASSERT_TRUE(db().run("VACUUM INTO ?1", {sql::text(copy.string())}));
        const std::int64_t in_copy = records_in_sound_copy(copy);
        enter("3002");  // in the log only, not in the copy
        ASSERT_GT(fs::file_size(side_file(db_file, "-wal")), 0u);
        fs::rename(copy, db_file);
        if (write_first) {
            auto refused = s().insert_entry("2009", "", s().stores(false).front(), "", "2026-11-22 09:30:00");
            ASSERT_FALSE(refused.has_value());
            // What a kill now would leave: the copy alone, readable.
            EXPECT_FALSE(fs::exists(side_file(db_file, "-wal")));
            EXPECT_FALSE(fs::exists(side_file(db_file, "-shm")));
            EXPECT_EQ(records_in_sound_copy(db_file), in_copy);
        }
        store.reset();
        EXPECT_FALSE(fs::exists(side_file(db_file, "-wal")));
        EXPECT_FALSE(fs::exists(side_file(db_file, "-shm")));
        EXPECT_EQ(records_in_sound_copy(db_file), in_copy);
        auto reopened = Store::open(data);
        ASSERT_TRUE(reopened.has_value()) << reopened.error().text();
        store.emplace(std::move(*reopened));
    }
}

// A copy renamed over the file in the moment after SQLite opened it at a
// start (held there by the test): the store would write to the file no longer
// at the name. The start is refused; the copy keeps its mark and gets nothing
// beside it, and the next start opens it as the records.
TEST_F(FileReplacedTest, ACopyPutInPlaceWhileTheStartOpensTheFileIsRefused) {
    const fs::path data = s().data_dir();
    const fs::path db_file = file();
    enter("1111");
    auto made = run_backup(data, "", true);
    ASSERT_TRUE(made.has_value()) << made.error().text();
    const fs::path copy = made->written.front();
    store.reset();
    bool replaced = false;
    StoreAccess::after_open([&](const fs::path& opened) {
        if (replaced || opened != db_file) return;
        replaced = true;
        const fs::path staged = dir.path() / "staged.db";
        fs::copy_file(copy, staged);
        fs::rename(staged, db_file);
    });
    auto held = Store::open(data);
    StoreAccess::after_open({});
    ASSERT_TRUE(replaced);
    ASSERT_FALSE(held.has_value()) << "a start went on with a file no longer at its name";
    EXPECT_EQ(held.error().kind(), ErrorKind::NotTheFileOpened) << held.error().text();
    EXPECT_EQ(held.error().text().rfind(std::string("기록 파일 열기 실패: ") + kRefused, 0), 0u) << held.error().text();

    EXPECT_TRUE(marked_as_copy(db_file)) << "the start cleared the mark of the copy it did not open";
    EXPECT_FALSE(fs::exists(side_file(db_file, "-wal")));
    auto next = Store::open(data);
    ASSERT_TRUE(next.has_value()) << next.error().text();
    store.emplace(std::move(*next));
    EXPECT_EQ(count("SELECT count(*) FROM parks"), 1);
    enter("2222");
    EXPECT_EQ(count("SELECT count(*) FROM parks"), 2);
}

// A log of another file left beside the database (the program killed after a
// copy without the copy mark was put in its place): the start refuses the file
// by the log's name and writes nothing, neither to the file nor from the log
// into it.
TEST_F(FileReplacedTest, AStartWithALogOfAnotherFileIsRefusedByTheLogsNameAndWritesNothing) {
    const fs::path data = s().data_dir();
    const fs::path db_file = file();
    const fs::path copy = dir.path() / "copy.db";
    // The store's file grows table by table in turns; the copy is laid out
    // anew, so the same page numbers hold other things in the two.
    for (int i = 0; i < 120; ++i) enter(std::to_string(1000 + i));
    exec("PRAGMA wal_checkpoint(TRUNCATE)");
    ASSERT_TRUE(db().run("VACUUM INTO ?1", {sql::text(copy.string())}));
    for (int i = 0; i < 40; ++i) enter(std::to_string(2000 + i));
    const fs::path log = dir.path() / "old.db-wal";
    fs::copy_file(side_file(db_file, "-wal"), log);
    store.reset();
    fs::rename(copy, db_file);
    fs::copy_file(log, side_file(db_file, "-wal"));
    const std::string before = testing::read_file(db_file);

    auto opened = Store::open(data);
    ASSERT_FALSE(opened.has_value()) << "opened a file read with another file's log";
    EXPECT_EQ(opened.error().kind(), ErrorKind::ForeignFile) << opened.error().text();
    EXPECT_EQ(opened.error().text().rfind("기록 파일 열기 실패: ", 0), 0u) << opened.error().text();
    EXPECT_NE(opened.error().text().find(side_file(db_file, "-wal").string()), std::string::npos) << opened.error().text();
    EXPECT_TRUE(testing::read_file(db_file) == before) << "the file was written to";
    EXPECT_TRUE(testing::read_file(side_file(db_file, "-wal")) == testing::read_file(log)) << "the log was changed";

    // Without the foreign log the copy opens as it is.
    fs::remove(side_file(db_file, "-wal"));
    fs::remove(side_file(db_file, "-shm"));
    auto restored = Store::open(data);
    ASSERT_TRUE(restored.has_value()) << restored.error().text();
    store.emplace(std::move(*restored));
    EXPECT_EQ(count("SELECT count(*) FROM parks"), 120);
}

// A second connection (a backup, the purge) meets another file at the path:
// it refuses it before touching it or the side files beside it, so the store's
// log survives and what it saves once its own file is back is found by readers.
// A log taken away by anyone else refuses every later write.
TEST_F(FileReplacedTest, SecondConnectionsRefuseAFileThatIsNotTheOneOpened) {
    const fs::path data = s().data_dir();
    const fs::path aside = dir.path() / "aside.db";
    const fs::path copy = dir.path() / "copy.db";
    enter("1111");
    ASSERT_TRUE(db().run("VACUUM INTO ?1", {sql::text(copy.string())}));
    fs::rename(file(), aside);
    fs::rename(copy, file());

    auto backup = run_backup(data, "", true);
    ASSERT_FALSE(backup.has_value());
    EXPECT_NE(backup.error().text().find("백업용으로 못 열었어요: "), std::string::npos) << backup.error().text();
    EXPECT_EQ(backup.error().kind(), ErrorKind::NotTheFileOpened) << backup.error().text();
    auto purge = Store::open_existing(data);
    ASSERT_FALSE(purge.has_value());
    EXPECT_EQ(purge.error().kind(), ErrorKind::NotTheFileOpened) << purge.error().text();

    fs::rename(aside, file());
    enter("3333");
    EXPECT_EQ(records_in_sound_copy(file()), 2);
    auto again = run_backup(data, "", true);
    ASSERT_TRUE(again.has_value()) << again.error().text();
    EXPECT_EQ(records_in_sound_copy(again->written.front()), 2);

    fs::remove(side_file(file(), "-wal"));
    auto refused = s().insert_entry("4444", "", s().stores(false).front(), "", "2026-11-22 09:30:00");
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().text().rfind(std::string("입차 저장 실패: ") + kRefused, 0), 0u) << refused.error().text();
}

}  // namespace
}  // namespace pomi::test
