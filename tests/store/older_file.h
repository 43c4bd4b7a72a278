// Older files for the tests of bringing a file forward: version 0 with a
// record, and the backups a booth has kept beside it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "store/backup.h"
#include "store/schema.h"
#include "store_fixture.h"
#include "tests/support/file_text.h"

namespace pomi::test {

// Makes data/pomi-parking.db with `make` run on a bare connection.
inline std::filesystem::path make_file(const TempDir& dir, const std::function<void(sql::Db&)>& make) {
    const auto data = dir.path() / "data";
    std::filesystem::create_directories(data);
    auto db = sql::Db::open(data / kDatabaseFileName);
    EXPECT_TRUE(db.has_value());
    if (db) make(*db);
    return data;
}

inline void run(sql::Db& db, const std::string& sql) {
    auto st = db.exec(sql);
    ASSERT_TRUE(st.has_value()) << st.error().text() << "\n" << sql;
}

// A version-0 file with one record. `parks_columns`, when given, makes its
// only table: a file whose upgrade step cannot run.
inline void make_version_0(sql::Db& db, const std::string& parks_columns = "") {
    run(db, kConnectionPragmas);
    if (!parks_columns.empty()) {
        run(db, "CREATE TABLE parks(" + parks_columns + "); INSERT INTO parks(last4) VALUES('1234');");
        return;
    }
    run(db, kSchemaBatch);
    run(db, "INSERT INTO stores(name, base_min, base_fee, unit_min, unit_fee) VALUES('옛 매장', 30, 1000, 10, 500);"
            "INSERT INTO parks(last4, plate, store_id_in, store_id, store_name, in_at, biz_in, created_at) "
            "VALUES('1234','1234',1,1,'옛 매장','2026-11-21 09:00:00','2026-11-21','2026-11-21 09:00:00');"
            // an index that earlier programs did not make yet
            "DROP INDEX parks_handover;");
}

// 30 daily copies (the oldest holds records that exist nowhere else) and the
// copy an earlier upgrade made.
inline void make_kept_backups(const std::filesystem::path& data) {
    std::filesystem::create_directories(upgrade_backup_folder(data));
    for (int day = 1; day <= 30; ++day) {
        const std::string name = "pomi-parking-202610" + std::string(day < 10 ? "0" : "") + std::to_string(day) + ".db";
        std::ofstream(backup_folder(data) / name) << "daily " << day;
    }
    std::ofstream(upgrade_backup_folder(data) / "pomi-parking-20250101-090000.db") << "before an earlier upgrade";
}

// Every file below the backup folder with its content.
inline std::map<std::string, std::string> backups_of(const std::filesystem::path& data) {
    std::map<std::string, std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(backup_folder(data)))
        if (entry.is_regular_file())
            out[std::filesystem::relative(entry.path(), backup_folder(data)).string()] = testing::read_file(entry.path());
    return out;
}

}  // namespace pomi::test
