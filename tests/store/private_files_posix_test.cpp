// The records' folders and files are the owner's alone whatever the umask, and
// a link placed at a side file's name stops the open instead of being followed.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/error_text.h"
#include "store/backup.h"
#include "store/owner_only_vfs.h"
#include "store/store.h"
#include "tests/support/file_mode.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace pomi::test {
namespace {

namespace fs = std::filesystem;

TEST(PrivateRecords, FoldersAndCopiesAreTheOwnersUnderAnOpenUmask) {
    ScopedUmask umask(0000);
    TempDir dir;
    const fs::path data = dir.path() / "pomi" / "data";
    {
        auto store = Store::open(data);
        ASSERT_TRUE(store) << store.error().text();
        ASSERT_TRUE(store->insert_entry("1111", "", store->stores(false).front(), "", "2026-11-22 09:00:00"));
        const fs::path second = dir.path() / "usb" / "copies";
        auto made = run_backup(data, second.string(), true);
        ASSERT_TRUE(made) << made.error().text();
        ASSERT_EQ(made->written.size(), 2u);
        for (const fs::path& folder : {data.parent_path(), data, data / "backup", second.parent_path(), second})
            EXPECT_EQ(mode_of(folder), 0700) << folder;
        for (const fs::path& file : {data / kDatabaseFileName, data / (std::string(kDatabaseFileName) + "-wal"),
                                     data / (std::string(kDatabaseFileName) + "-shm"), made->written[0],
                                     made->written[1]})
            EXPECT_EQ(mode_of(file), 0600) << file;
    }
}

TEST(PrivateRecords, ALinkAtASideFileStopsTheOpenAndIsNotFollowed) {
    ASSERT_TRUE(sql::prepare_owner_only_layer());
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        TempDir dir;
        const fs::path data = dir.path() / "data";
        ASSERT_TRUE(Store::open(data));  // made once, closed: the side files are gone
        const fs::path victim = dir.path() / "victim.txt";
        std::ofstream(victim) << "kept";
        fs::create_symlink(victim, data / (std::string(kDatabaseFileName) + side));
        auto store = Store::open(data);
        ASSERT_FALSE(store) << side;
        EXPECT_EQ(testing::read_file(victim), "kept") << side;
        // Said as what it is: a link in the way, not a file that cannot be opened.
        EXPECT_NE(store.error().text().find(platform::error_kind_text(platform::ErrorKind::LinkInTheWay)), std::string::npos)
            << side << ": " << store.error().text();
    }
}

// SQLite's POSIX layer takes paths of 512 bytes at most (Windows' takes far longer ones).
TEST(OpenFailure, APathTooLongForSQLiteSaysSoAndLeavesNoFile) {
    TempDir dir;
    fs::path data = dir.path();
    while (data.string().size() < 600) data /= std::string(100, 'd');
    auto store = Store::open(data);
    ASSERT_FALSE(store);
    EXPECT_NE(store.error().text().find(platform::error_kind_text(platform::ErrorKind::NameTooLong)), std::string::npos)
        << store.error().text();
    EXPECT_FALSE(fs::exists(data / kDatabaseFileName));  // no empty file for the next start to find
}

// A folder path of exactly `length` bytes under `root`.
fs::path path_of_length(const fs::path& root, std::size_t length) {
    fs::path path = root;
    while (path.string().size() + 101 < length) path /= std::string(100, 'd');
    const std::size_t rest = length - path.string().size() - 1;
    return path / std::string(rest, 'e');
}

// A data folder whose database fits SQLite's bound but whose backups would
// not is refused at start, before anything is made; a second backup folder
// too long for SQLite gets that reason, not "unable to open".
TEST(OpenFailure, TheLengthCheckCountsTheLongestPathABackupMakes) {
    TempDir dir;
    const std::string too_long(platform::error_kind_text(platform::ErrorKind::NameTooLong));
    for (const std::size_t length : {460u, 487u}) {
        const fs::path data = path_of_length(dir.path() / "a", length);
        auto store = Store::open(data);
        ASSERT_FALSE(store) << length;
        EXPECT_EQ(store.error().kind(), ErrorKind::NameTooLong) << store.error().text();
        EXPECT_EQ(store.error().text().rfind("기록 파일 열기 실패: " + too_long, 0), 0u) << store.error().text();
        EXPECT_FALSE(fs::exists(data)) << length;
    }

    const fs::path data = dir.path() / "data";
    ASSERT_TRUE(Store::open(data));
    const fs::path second = path_of_length(dir.path() / "b", 470);
    auto made = run_backup(data, second.string(), false);
    ASSERT_TRUE(made) << made.error().text();
    ASSERT_EQ(made->failures.size(), 1u);
    EXPECT_NE(made->failures.front().find("복사 실패(" + too_long), std::string::npos) << made->failures.front();
    // The folder is named cut short, so that the reason shows in the toast.
    EXPECT_LT(made->partial_failure_text().find("복사 실패("), 160u) << made->partial_failure_text();
    EXPECT_TRUE(fs::is_empty(second));  // no temporary copy left behind
}

}  // namespace
}  // namespace pomi::test
