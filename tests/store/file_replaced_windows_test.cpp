// Why the store on Windows reads the database's path again only after a name
// in its folder or a folder above it changed: while SQLite holds the file
// open (without delete sharing) nothing can delete, move or replace it, and
// every write still goes to the file at its path; a folder on its path
// renamed is told by the watch.
#include <functional>
#include <system_error>

#include "store_fixture.h"
#include "store/park_query.h"

namespace pomi::test {
namespace {

namespace fs = std::filesystem;

class FileHeldOpenTest : public StoreTest {};

TEST_F(FileHeldOpenTest, NothingTakesTheNameOfTheOpenDatabase) {
    const fs::path file = s().database_path();
    const fs::path other = dir.path() / "other.db";
    ASSERT_TRUE(db().run("VACUUM INTO ?1", {sql::text(other.string())}));
    const struct {
        const char* what;
        std::function<void(std::error_code&)> lose;
    } cases[] = {
        {"moved away", [&](std::error_code& ec) { fs::rename(file, dir.path() / "moved.db", ec); }},
        {"replaced by a copy of itself", [&](std::error_code& ec) { fs::rename(other, file, ec); }},
        {"deleted", [&](std::error_code& ec) { fs::remove(file, ec); }},
    };
    std::int64_t parked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        c.lose(ec);
        EXPECT_TRUE(ec) << "the open database was " << c.what;
        auto id = s().insert_entry("1111", "", s().stores(false).front(), "", "2026-11-22 09:00:00");
        ASSERT_TRUE(id.has_value()) << id.error().text();
        ++parked;
    }
    store.reset();
    EXPECT_EQ(records_in_sound_copy(file), parked);
}

// The data folder renamed under the running program, or renamed and a new
// one put in its place with a copy of the file (which Windows refuses while a
// file in it is open, Wine's host does not): the saves that follow would go to
// the moved folder and be lost to the next start. They are refused.
TEST_F(FileHeldOpenTest, AWriteAfterTheDataFolderWasMovedIsRefused) {
    const fs::path data = s().data_dir();
    const fs::path moved = dir.path() / "data-moved";
    const fs::path copy = dir.path() / "copy.db";
    const StoreRow at = s().stores(false).front();
    ASSERT_TRUE(s().insert_entry("1111", "", at, "", "2026-11-22 09:00:00"));
    ASSERT_TRUE(db().run("VACUUM INTO ?1", {sql::text(copy.string())}));
    const struct {
        const char* what;
        std::function<void()> put;  // after the rename
    } cases[] = {
        {"renamed", [] {}},
        {"renamed and replaced", [&] {
             fs::create_directory(data);
             fs::copy_file(copy, data / kDatabaseFileName);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        fs::rename(data, moved, ec);
        ASSERT_FALSE(ec) << "the data folder could not be renamed: " << ec.message();
        c.put();
        auto entry = s().insert_entry("2222", "", at, "", "2026-11-22 09:30:00");
        store.reset();
        fs::remove_all(data);
        fs::rename(moved, data);
        ASSERT_FALSE(entry.has_value()) << "saved into the moved folder";
        EXPECT_EQ(entry.error().kind(), ErrorKind::NotTheFileOpened) << entry.error().text();

        auto reopened = Store::open(data);
        ASSERT_TRUE(reopened.has_value()) << reopened.error().text();
        store.emplace(std::move(*reopened));
        EXPECT_EQ(query_parks(db(), "").size(), 1u);
    }
}

}  // namespace
}  // namespace pomi::test
