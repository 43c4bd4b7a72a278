#pragma once
// SQLite's own file layer with one change: every file it makes beside a
// database (the rollback journal, the write-ahead log and the log's index)
// is first made empty and readable by its owner alone, as the database file
// is. The system layer of Windows would give them the folder's access instead.

namespace pomi::sql {

// The layer's name for sqlite3_open_v2; registered with SQLite on first use,
// which must come after any sqlite3_config call.
const char* owner_only_vfs();

}  // namespace pomi::sql
