// When the owner-only file layer cannot be registered, the program is told so
// and no database is opened, even once SQLite's default layer is back: the
// side files would take the folder's access. A program of its own, since the
// layer is registered once per process.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/utf8_path.h"
#include "store/owner_only_vfs.h"
#include "store/store.h"
#include "tests/support/file_text.h"
#include "tests/support/folder_names.h"
#include "tests/support/temp_dir.h"

namespace pomi::test {
namespace {

namespace fs = std::filesystem;

// Unregisters every file layer SQLite has and gives them back, the default first.
std::vector<sqlite3_vfs*> take_away_every_layer() {
    std::vector<sqlite3_vfs*> taken;
    while (sqlite3_vfs* layer = sqlite3_vfs_find(nullptr)) {
        taken.push_back(layer);
        sqlite3_vfs_unregister(layer);
    }
    return taken;
}

void give_back(const std::vector<sqlite3_vfs*>& taken) {
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) sqlite3_vfs_register(*it, 1);
}

// A database made by SQLite's default layer, before the program's first open.
void make_database(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(platform::path_text(file).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE kept(x); INSERT INTO kept VALUES (1);", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

TEST(OwnerOnlyLayerFailure, TheProgramIsToldAndNoDatabaseOpensOnTheDefaultLayer) {
    TempDir dir;
    const fs::path fresh = dir.path() / "fresh" / "data";
    const fs::path existing = dir.path() / "existing" / "data";
    fs::create_directories(existing);
    make_database(existing / kDatabaseFileName);
    const std::string bytes = testing::read_file(existing / kDatabaseFileName);

    const std::vector<sqlite3_vfs*> taken = take_away_every_layer();
    ASSERT_FALSE(taken.empty());
    const Status prepared = sql::prepare_owner_only_layer();
    give_back(taken);
    ASSERT_FALSE(prepared);
    EXPECT_EQ(prepared.error().text(), sql::kOwnerOnlyLayerFailedText);
    ASSERT_EQ(sqlite3_vfs_find(nullptr), taken.front());

    for (const fs::path& data : {fresh, existing}) {
        auto store = Store::open(data);
        ASSERT_FALSE(store) << data;
        EXPECT_NE(store.error().text().find(sql::kOwnerOnlyLayerFailedText), std::string::npos) << store.error().text();
    }
    EXPECT_TRUE(!fs::exists(fresh) || testing::names_in(fresh).empty());  // nothing made in it
    EXPECT_EQ(testing::names_in(existing), std::vector<std::string>{kDatabaseFileName});
    EXPECT_EQ(testing::read_file(existing / kDatabaseFileName), bytes);
}

}  // namespace
}  // namespace pomi::test
