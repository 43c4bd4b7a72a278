// Why the store on Windows reads the database's path again only after a name
// in its folder changed: while SQLite holds the file open (without delete
// sharing) nothing can delete, move or replace it, and every write still goes
// to the file at its path.
#include <functional>
#include <system_error>

#include "store_fixture.h"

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

}  // namespace
}  // namespace pomi::test
