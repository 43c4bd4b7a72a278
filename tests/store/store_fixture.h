#pragma once
// A real store on a real SQLite file in a fresh temporary folder.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "core/src/clock.h"
#include "store/side_file.h"
#include "store/store.h"
#include "tests/support/store_access.h"
#include "tests/support/temp_dir.h"

namespace pomi::test {

// The records in a database copy that passes PRAGMA quick_check; -1 for
// anything else (missing, not a database, damaged).
inline std::int64_t records_in_sound_copy(const std::filesystem::path& file) {
    auto db = sql::Db::open_read_only(file);
    if (!db) return -1;
    auto st = db->prepare("PRAGMA quick_check");
    if (!st || !st->step().value_or(false) || st->column_text(0) != "ok") return -1;
    auto n = db->query_int("SELECT count(*) FROM parks");
    return n && *n ? **n : -1;
}

// Opens a store in a temp folder; the clock is fixed at 2026-11-22 10:00:00 local time.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_now("2026-11-22 10:00:00");
        auto opened = Store::open(dir.path() / "data");
        ASSERT_TRUE(opened.has_value()) << opened.error().text();
        store.emplace(std::move(*opened));
    }
    void TearDown() override {
        store.reset();
        clock::use_system();
    }

    static void set_now(const std::string& stamp) {
        auto wall = clock::wall_from_local(stamp);
        ASSERT_TRUE(wall.has_value()) << stamp;
        clock::set_fixed(*wall);
    }

    Store& s() { return *store; }
    sql::Db& db() { return test::store_db(*store); }

    // Runs raw SQL for fixtures; fails the test on error.
    void exec(const std::string& text) {
        auto st = db().exec(text);
        ASSERT_TRUE(st.has_value()) << st.error().text() << "\n" << text;
    }
    std::int64_t count(const std::string& text) {
        auto n = db().query_int(text);
        EXPECT_TRUE(n.has_value()) << text;
        return n && *n ? **n : -1;
    }

    TempDir dir;
    std::optional<Store> store;
};

}  // namespace pomi::test
