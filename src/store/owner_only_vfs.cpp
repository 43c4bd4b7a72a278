#include "store/owner_only_vfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_identity.h"
#include "platform/owner_only_file.h"
#include "platform/utf8_path.h"
#include "platform/write_hold.h"

namespace pomi::sql {
namespace {

constexpr char kName[] = "pomi-owner-only";
constexpr std::string_view kLogSuffix = "-wal";
constexpr std::string_view kIndexSuffix = "-shm";

sqlite3_vfs* system_layer = nullptr;

thread_local int file_error = 0;

// The system's error for the latest file this layer refused on this thread
// because a link stood at its name: SQLite asks for it as the reason of the
// failed open, so the failure reads as a link in the way, not as a bad file.
thread_local int refused_error = 0;

// The kind of the latest side file this layer could not make on this thread
// for another reason (a folder this account may not write, a read-only disk),
// or NotTheFileOpened for a write it refused to a database file another
// program wrote: SQLite's own report of the failure names none, or a later call's.
thread_local std::optional<ErrorKind> refused_kind;

// A database file the program's connections hold open, one for all of them
// (the store's, the backup's, the purge's): the stamp it had after the latest
// write any of them made to it. In WAL mode SQLite writes the database only
// when it moves the log into it, always through this layer; a stamp that
// changed otherwise tells that another program wrote the file (a copy put
// over it in place keeps its identity). Once seen, that stays: every later
// write of the program to the file is refused, so none of its pages lands in
// what another program put there.
struct DatabaseFile {
    platform::FileIdentity identity;
    std::optional<platform::FileStamp> stamp;  // nothing: it could not be read, nothing is told
    bool changed = false;
    int users = 0;
    int readers = 0;  // of the users, connections opened read-only (a backup copying the file)
    // Whether the latest try to hold others off the file while writing it
    // (platform/write_hold.h) with one connection of the program on it held.
    bool holds = false;
};
std::mutex database_files_mutex;
std::list<DatabaseFile> database_files;  // guarded by database_files_mutex

// A file of this layer: the system layer's file right behind it. A log
// keeps which files it and its index were when it was opened, so that the
// connection can tell later whether the names beside the database are still
// its own. A database file keeps which file SQLite opened, by its handle.
struct LayerFile {
    sqlite3_file base;
    sqlite3_file* inner;
    bool is_log;
    bool read_only;
    std::optional<platform::FileIdentity> log;
    std::optional<platform::FileIdentity> index;
    DatabaseFile* database;  // nothing for other files, and when its identity could not be read
    platform::OpenFileHandle handle;
};

sqlite3_file* inner(sqlite3_file* file) { return reinterpret_cast<LayerFile*>(file)->inner; }

// The system's handle of a file the system layer opened. SQLite's Windows
// layer tells it; its unix layer keeps the descriptor right after three
// pointers (its methods, its layer, its record of the inode's locks), as it
// has since version 3.7.
platform::OpenFileHandle system_handle(sqlite3_file* file) {
    void* handle = nullptr;
    if (file->pMethods->xFileControl(file, SQLITE_FCNTL_WIN32_GET_HANDLE, &handle) == SQLITE_OK)
        return reinterpret_cast<platform::OpenFileHandle>(handle);
    struct UnixFileStart {
        const sqlite3_io_methods* methods;
        sqlite3_vfs* layer;
        void* inode;
        int descriptor;
    };
    return reinterpret_cast<const UnixFileStart*>(file)->descriptor;
}

// Whether the database file holds only what the program wrote to it: its
// stamp now is the one kept. Called with database_files_mutex held.
bool written_by_program_only(const LayerFile& file) {
    DatabaseFile& database = *file.database;
    if (database.changed || !database.stamp) return !database.changed;
    const std::optional<platform::FileStamp> now = platform::open_file_stamp(file.handle);
    if (now && *now != *database.stamp) database.changed = true;
    return !database.changed;
}

// How long a write waits for another program that opened the database file
// while the program held it (a copy made in place) to write and close it.
constexpr int kOpenerWaitMillis = 1000;

// Makes others' opens of a database file wait while the program looks at it
// and writes it, where the system can (platform/write_hold.h). With one
// connection of the program on a file that could be held, a hold refused
// means another program has the file open: its write, if any, is waited for
// and then seen, not raced. A file that cannot be held is not waited for again
// until it could.
class OthersHeldOff {
public:
    OthersHeldOff(platform::OpenFileHandle handle, DatabaseFile& database) : handle_(handle) {
        const bool alone = database.users == 1;
        held_ = platform::hold_others_off(handle, alone && database.holds ? kOpenerWaitMillis : 0);
        if (alone) database.holds = held_;
    }
    ~OthersHeldOff() {
        if (held_) platform::let_others_in(handle_);
    }
    OthersHeldOff(const OthersHeldOff&) = delete;
    OthersHeldOff& operator=(const OthersHeldOff&) = delete;

private:
    platform::OpenFileHandle handle_;
    bool held_ = false;
};

// Runs `write` (a write, truncation or growth of the file) unless another
// program wrote the database file since the program last did; keeps its stamp
// after. Where others cannot be held off, another program's write can still
// come between the look and the write (a copy in place takes the file's lock
// for as long as it writes, and the program's write waits for it): the size
// the write leaves tells, `size_after` of the size before, or nothing where it
// cannot be told. Then the file is taken as changed, and nothing more of the
// program goes into it.
template <class Write, class SizeAfter>
int guarded(sqlite3_file* f, Write write, SizeAfter size_after) {
    const auto* file = reinterpret_cast<LayerFile*>(f);
    if (file->database == nullptr) return write();
    std::lock_guard lock(database_files_mutex);
    // On a file others can be held off, while besides this connection only
    // readers of the program's own have it open (a backup copying it), which
    // keep the hold from being given: the write waits until they are done.
    // SQLite takes it as a checkpoint that readers kept from finishing; the
    // log keeps the frames meanwhile, and a commit's own checkpoint is tried
    // again at a later commit.
    const DatabaseFile& database = *file->database;
    if (database.holds && database.users > 1 && database.users - database.readers == 1) return SQLITE_BUSY;
    const OthersHeldOff held(file->handle, *file->database);
    if (!written_by_program_only(*file)) {
        refused_kind = ErrorKind::NotTheFileOpened;
        return SQLITE_IOERR_WRITE;
    }
    const std::optional<platform::FileStamp> before = file->database->stamp;
    const int rc = write();
    const std::optional<platform::FileStamp> after = platform::own_write_stamp(file->handle);
    if (rc == SQLITE_OK && before && after) {
        const std::optional<std::uint64_t> expected = size_after(before->size);
        if (expected && after->size != *expected) file->database->changed = true;
    }
    file->database->stamp = after;
    return rc;
}

// Joins the record of the database file SQLite just opened (or starts it).
// A file whose stamp differs from the one the program's connections kept was
// written by another program meanwhile.
void join_database_file(LayerFile& file) {
    const std::optional<platform::FileIdentity> identity = platform::open_file_identity(file.handle);
    if (!identity) return;
    const std::optional<platform::FileStamp> stamp = platform::open_file_stamp(file.handle);
    std::lock_guard lock(database_files_mutex);
    for (DatabaseFile& known : database_files)
        if (known.identity == *identity) {
            ++known.users;
            if (file.read_only) ++known.readers;
            file.database = &known;
            (void)written_by_program_only(file);
            return;
        }
    file.database = &database_files.emplace_back(DatabaseFile{*identity, stamp, false, 1, file.read_only ? 1 : 0});
}

// Whether SQLite may delete the log `log`: not while the database file beside
// it is one the program's connections hold and another program wrote it. (A
// connection that first reads the file while a copy made over it is still
// short, of no page, would delete the log as left over.)
bool log_may_go(std::string_view log) {
    const std::filesystem::path database = platform::utf8_path(std::string(log.substr(0, log.size() - kLogSuffix.size())));
    const std::optional<platform::FileIdentity> identity = platform::file_identity(database);
    if (!identity) return true;
    std::lock_guard lock(database_files_mutex);
    for (DatabaseFile& known : database_files) {
        if (known.identity != *identity) continue;
        if (!known.changed && known.stamp) {
            const std::optional<platform::FileStamp> now = platform::file_stamp(database);
            if (now && *now != *known.stamp) known.changed = true;
        }
        return !known.changed;
    }
    return true;
}

void leave_database_file(LayerFile& file) {
    if (file.database == nullptr) return;
    std::lock_guard lock(database_files_mutex);
    if (file.read_only) --file.database->readers;
    if (--file.database->users == 0)
        database_files.remove_if([&](const DatabaseFile& known) { return &known == file.database; });
    file.database = nullptr;
}

// Keeps the system's error of a failed call on `file`, as its file layer noted it.
int noted(sqlite3_file* file, int rc) {
    if (rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ) return rc;
    int value = 0;
    if (file->pMethods->xFileControl(file, SQLITE_FCNTL_LAST_ERRNO, &value) == SQLITE_OK && value != 0)
        file_error = value;
    return rc;
}

int file_close(sqlite3_file* f) {
    leave_database_file(*reinterpret_cast<LayerFile*>(f));
    return inner(f)->pMethods->xClose(inner(f));
}
int file_read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return noted(inner(f), inner(f)->pMethods->xRead(inner(f), data, amount, offset));
}
int file_write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    return guarded(
        f, [&] { return noted(inner(f), inner(f)->pMethods->xWrite(inner(f), data, amount, offset)); },
        [&](std::uint64_t size) -> std::optional<std::uint64_t> {
            return std::max(size, static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(amount));
        });
}
int file_truncate(sqlite3_file* f, sqlite3_int64 size) {
    // (The program sets no chunk size, to which SQLite would round the size up.)
    return guarded(
        f, [&] { return noted(inner(f), inner(f)->pMethods->xTruncate(inner(f), size)); },
        [&](std::uint64_t) -> std::optional<std::uint64_t> { return static_cast<std::uint64_t>(size); });
}
int file_sync(sqlite3_file* f, int flags) { return noted(inner(f), inner(f)->pMethods->xSync(inner(f), flags)); }
int file_size(sqlite3_file* f, sqlite3_int64* size) { return inner(f)->pMethods->xFileSize(inner(f), size); }
int file_lock(sqlite3_file* f, int level) { return inner(f)->pMethods->xLock(inner(f), level); }
int file_unlock(sqlite3_file* f, int level) { return inner(f)->pMethods->xUnlock(inner(f), level); }
int file_reserved(sqlite3_file* f, int* out) { return inner(f)->pMethods->xCheckReservedLock(inner(f), out); }
int file_control(sqlite3_file* f, int op, void* arg) {
    // A size hint may grow the file.
    if (op == SQLITE_FCNTL_SIZE_HINT)
        return guarded(
            f, [&] { return inner(f)->pMethods->xFileControl(inner(f), op, arg); },
            [](std::uint64_t) -> std::optional<std::uint64_t> { return std::nullopt; });
    return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}
int file_sector(sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); }
int file_traits(sqlite3_file* f) { return inner(f)->pMethods->xDeviceCharacteristics(inner(f)); }
int shm_map(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return inner(f)->pMethods->xShmMap(inner(f), page, size, extend, out);
}
int shm_lock(sqlite3_file* f, int offset, int n, int flags) {
    return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
}
void shm_barrier(sqlite3_file* f) { inner(f)->pMethods->xShmBarrier(inner(f)); }
int shm_unmap(sqlite3_file* f, int remove) { return inner(f)->pMethods->xShmUnmap(inner(f), remove); }
int file_fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return inner(f)->pMethods->xFetch(inner(f), offset, amount, out);
}
int file_unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return inner(f)->pMethods->xUnfetch(inner(f), offset, page);
}

// The methods of a file of this layer, of the same version as the system
// layer's file they pass on to (a version-1 file has no shared memory).
const sqlite3_io_methods* methods_of_version(int version) {
    static const sqlite3_io_methods by_version[] = {
        {1, file_close, file_read, file_write, file_truncate, file_sync, file_size, file_lock, file_unlock,
         file_reserved, file_control, file_sector, file_traits, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {2, file_close, file_read, file_write, file_truncate, file_sync, file_size, file_lock, file_unlock,
         file_reserved, file_control, file_sector, file_traits, shm_map, shm_lock, shm_barrier, shm_unmap, nullptr,
         nullptr},
        {3, file_close, file_read, file_write, file_truncate, file_sync, file_size, file_lock, file_unlock,
         file_reserved, file_control, file_sector, file_traits, shm_map, shm_lock, shm_barrier, shm_unmap, file_fetch,
         file_unfetch},
    };
    return &by_version[version <= 1 ? 0 : version == 2 ? 1 : 2];
}

// A side file that cannot be made owner-only (a link at its name, a folder
// that refuses it) is not opened at all: SQLite would make it with the
// folder's access, or write through the link.
bool make_owner_only(std::string_view file) {
    const std::filesystem::path path = platform::utf8_path(std::string(file));
    const Status made = platform::create_owner_only_file(path);
    if (made) return true;
    if (platform::is_link(path)) refused_error = platform::link_in_the_way_error().value();
    else refused_kind = made.error().kind();
    return false;
}

int last_error(sqlite3_vfs*, int size, char* text) {
    if (refused_error != 0) return std::exchange(refused_error, 0);
    return system_layer->xGetLastError ? system_layer->xGetLastError(system_layer, size, text) : 0;
}

int open_file(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out_flags) {
    refused_error = 0;
    refused_kind.reset();
    auto* layer_file = reinterpret_cast<LayerFile*>(file);
    layer_file->base.pMethods = nullptr;
    layer_file->inner = reinterpret_cast<sqlite3_file*>(layer_file + 1);
    layer_file->inner->pMethods = nullptr;
    layer_file->is_log = false;
    layer_file->read_only = (flags & SQLITE_OPEN_READONLY) != 0;
    std::construct_at(&layer_file->log);
    std::construct_at(&layer_file->index);
    layer_file->database = nullptr;
    layer_file->handle = -1;
    // Temporary files (no name, or made exclusively) stay SQLite's own.
    if (name != nullptr && (flags & SQLITE_OPEN_CREATE) != 0 && (flags & SQLITE_OPEN_EXCLUSIVE) == 0) {
        const std::string_view path(name);
        if (!make_owner_only(path)) return SQLITE_CANTOPEN;
        // The system layer makes the log's index itself, without passing here:
        // it is made together with the log.
        if ((flags & SQLITE_OPEN_WAL) != 0 && path.ends_with(kLogSuffix)) {
            std::string index(path.substr(0, path.size() - kLogSuffix.size()));
            if (!make_owner_only(index.append(kIndexSuffix))) return SQLITE_CANTOPEN;
        }
    }
    const int rc = system_layer->xOpen(system_layer, name, layer_file->inner, flags, out_flags);
    // SQLite closes a file whose methods are set, also after a failed open.
    if (layer_file->inner->pMethods != nullptr)
        layer_file->base.pMethods = methods_of_version(layer_file->inner->pMethods->iVersion);
    if (rc == SQLITE_OK && name != nullptr && (flags & SQLITE_OPEN_MAIN_DB) != 0) {
        layer_file->handle = system_handle(layer_file->inner);
        join_database_file(*layer_file);
    }
    if (rc == SQLITE_OK && name != nullptr && (flags & SQLITE_OPEN_WAL) != 0) {
        const std::string_view path(name);
        if (path.ends_with(kLogSuffix)) {
            layer_file->is_log = true;
            // The log by the handle SQLite holds; its index, which the system
            // layer opens itself, by its name.
            layer_file->log = platform::open_file_identity(system_handle(layer_file->inner));
            std::string index(path.substr(0, path.size() - kLogSuffix.size()));
            layer_file->index = platform::file_identity(platform::utf8_path(index.append(kIndexSuffix)));
        }
    }
    return rc;
}

int delete_file(sqlite3_vfs*, const char* name, int sync_folder) {
    if (name != nullptr && std::string_view(name).ends_with(kLogSuffix) && !log_may_go(name)) {
        refused_kind = ErrorKind::NotTheFileOpened;
        return SQLITE_IOERR_DELETE;
    }
    return system_layer->xDelete(system_layer, name, sync_folder);
}

bool register_layer() {
    system_layer = sqlite3_vfs_find(nullptr);
    if (system_layer == nullptr) return false;
    // Everything else, its settings included, is the system layer's.
    static sqlite3_vfs layer = *system_layer;
    layer.pNext = nullptr;
    layer.zName = kName;
    layer.xOpen = open_file;
    layer.xDelete = delete_file;
    layer.xGetLastError = last_error;
    layer.szOsFile = static_cast<int>(sizeof(LayerFile)) + system_layer->szOsFile;
    return sqlite3_vfs_register(&layer, 0) == SQLITE_OK;
}

bool layer_registered() {
    static const bool registered = register_layer();
    return registered;
}

}  // namespace

Status prepare_owner_only_layer() {
    if (!layer_registered()) return refuse(kOwnerOnlyLayerFailedText);
    return ok();
}

const char* owner_only_vfs() { return layer_registered() ? kName : nullptr; }

namespace {

// The layer's file of `db`'s database (SQLITE_FCNTL_FILE_POINTER) or of its
// log (SQLITE_FCNTL_JOURNAL_POINTER); nothing when it is not this layer's.
const LayerFile* layer_file_of(sqlite3* db, int which) {
    sqlite3_file* file = nullptr;
    if (db == nullptr || sqlite3_file_control(db, "main", which, &file) != SQLITE_OK || file == nullptr ||
        file->pMethods == nullptr || file->pMethods != methods_of_version(file->pMethods->iVersion))
        return nullptr;
    return reinterpret_cast<const LayerFile*>(file);
}

}  // namespace

std::optional<OpenedLog> opened_log(sqlite3* db) {
    const LayerFile* layer_file = layer_file_of(db, SQLITE_FCNTL_JOURNAL_POINTER);
    if (layer_file == nullptr || !layer_file->is_log) return std::nullopt;
    return OpenedLog{layer_file->log, layer_file->index};
}

std::optional<platform::FileIdentity> opened_file_identity(sqlite3* db) {
    const LayerFile* layer_file = layer_file_of(db, SQLITE_FCNTL_FILE_POINTER);
    if (layer_file == nullptr || layer_file->database == nullptr) return std::nullopt;
    return layer_file->database->identity;
}

bool written_by_program_only(sqlite3* db) {
    const LayerFile* layer_file = layer_file_of(db, SQLITE_FCNTL_FILE_POINTER);
    if (layer_file == nullptr || layer_file->database == nullptr) return true;
    std::lock_guard lock(database_files_mutex);
    return written_by_program_only(*layer_file);
}

int last_file_error() { return file_error; }

std::optional<ErrorKind> refused_side_file_kind() { return refused_kind; }

void forget_file_error() {
    file_error = 0;
    refused_kind.reset();
}

}  // namespace pomi::sql
