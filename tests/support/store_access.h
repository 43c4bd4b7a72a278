#pragma once
// The one way tests and benchmarks reach the store's own connection and its
// SQLite handle, to set up or read what no Store method does. The program
// itself reaches neither outside src/store/: both are private there, and no
// program file includes this header or names the access (the tests
// layer_includes and sql_only_in_store).
#include "store/sqlite.h"
#include "store/store.h"

namespace pomi::test {

struct StoreAccess {
    static sql::Db& db(Store& store) { return store.db(); }
    static sqlite3* raw(const sql::Db& db) { return db.raw(); }
    // Runs `seam` right after SQLite opened each file, until cleared (an empty function).
    static void after_open(std::function<void(const std::filesystem::path&)> seam) {
        sql::Db::after_open() = std::move(seam);
    }
};

// The store's connection.
inline sql::Db& store_db(Store& store) { return StoreAccess::db(store); }
// The connection's SQLite handle.
inline sqlite3* sqlite_handle(const sql::Db& db) { return StoreAccess::raw(db); }

}  // namespace pomi::test
