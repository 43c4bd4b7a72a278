#pragma once
// SQLite's own file layer with two changes: every file it makes beside a
// database (the rollback journal, the write-ahead log and the log's index)
// is first made empty and readable by its owner alone, as the database file
// is. The system layer of Windows would give them the folder's access instead.
// And no write of the program goes to a database file another program wrote
// meanwhile (written_by_program_only).
// It also keeps the system's error of the latest failed read, write, flush or
// truncation of a file on this thread: SQLite keeps only its own code for it,
// and the system's error it reports later may be another call's.

#include <optional>

#include "core/src/result.h"
#include "platform/file_identity.h"
#include "store/owner_only_layer.h"

struct sqlite3;

namespace pomi::sql {

// The layer's name for sqlite3_open_v2; nullptr when it could not be
// registered (a database is then not opened at all).
const char* owner_only_vfs();

// Which files the write-ahead log of a connection and the log's index were
// when the connection opened the log: nothing when the connection has no log
// open (not in WAL mode, or nothing read yet). Either identity is empty when
// it could not be asked.
struct OpenedLog {
    std::optional<platform::FileIdentity> log;
    std::optional<platform::FileIdentity> index;
};
std::optional<OpenedLog> opened_log(sqlite3* db);

// Which file the database of a connection is, read through the handle SQLite
// opened it with (not by its path, which may name another file by now);
// nothing when it could not be asked.
std::optional<platform::FileIdentity> opened_file_identity(sqlite3* db);

// Whether the database file of a connection holds only what the program's own
// connections wrote to it: false once its stamp (platform::FileStamp: its size
// and time of last write) changed otherwise (another program wrote it, or copied a file over it in place),
// and from then on for as long as any connection of the program holds it
// open. Every later write of the program to that file is refused meanwhile
// (SQLITE_IOERR_WRITE, of kind NotTheFileOpened), its log's checkpoints
// included. True when it cannot be told.
bool written_by_program_only(sqlite3* db);

// The system's error (errno, or GetLastError on Windows) of the latest file
// read, write, flush or truncation that failed on this thread since
// forget_file_error; 0 when none did.
int last_file_error();
// The kind of the latest side file the layer could not make on this thread
// since forget_file_error (a folder this account may not write, a read-only
// disk); nothing when none failed, or a link stood at its name.
std::optional<ErrorKind> refused_side_file_kind();
void forget_file_error();

}  // namespace pomi::sql
