#include "store/owner_only_vfs.h"

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_identity.h"
#include "platform/owner_only_file.h"
#include "platform/utf8_path.h"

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
// for another reason (a folder this account may not write, a read-only disk):
// SQLite's own report of the failed open names none, or a later call's.
thread_local std::optional<ErrorKind> refused_kind;

// A file of this layer: the system layer's file right behind it. A log
// keeps which files it and its index were when it was opened, so that the
// connection can tell later whether the names beside the database are still
// its own.
struct LayerFile {
    sqlite3_file base;
    sqlite3_file* inner;
    bool is_log;
    std::optional<platform::FileIdentity> log;
    std::optional<platform::FileIdentity> index;
};

sqlite3_file* inner(sqlite3_file* file) { return reinterpret_cast<LayerFile*>(file)->inner; }

// Keeps the system's error of a failed call on `file`, as its file layer noted it.
int noted(sqlite3_file* file, int rc) {
    if (rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ) return rc;
    int value = 0;
    if (file->pMethods->xFileControl(file, SQLITE_FCNTL_LAST_ERRNO, &value) == SQLITE_OK && value != 0)
        file_error = value;
    return rc;
}

int file_close(sqlite3_file* f) { return inner(f)->pMethods->xClose(inner(f)); }
int file_read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return noted(inner(f), inner(f)->pMethods->xRead(inner(f), data, amount, offset));
}
int file_write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    return noted(inner(f), inner(f)->pMethods->xWrite(inner(f), data, amount, offset));
}
int file_truncate(sqlite3_file* f, sqlite3_int64 size) {
    return noted(inner(f), inner(f)->pMethods->xTruncate(inner(f), size));
}
int file_sync(sqlite3_file* f, int flags) { return noted(inner(f), inner(f)->pMethods->xSync(inner(f), flags)); }
int file_size(sqlite3_file* f, sqlite3_int64* size) { return inner(f)->pMethods->xFileSize(inner(f), size); }
int file_lock(sqlite3_file* f, int level) { return inner(f)->pMethods->xLock(inner(f), level); }
int file_unlock(sqlite3_file* f, int level) { return inner(f)->pMethods->xUnlock(inner(f), level); }
int file_reserved(sqlite3_file* f, int* out) { return inner(f)->pMethods->xCheckReservedLock(inner(f), out); }
int file_control(sqlite3_file* f, int op, void* arg) { return inner(f)->pMethods->xFileControl(inner(f), op, arg); }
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
    std::construct_at(&layer_file->log);
    std::construct_at(&layer_file->index);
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
    if (rc == SQLITE_OK && name != nullptr && (flags & SQLITE_OPEN_WAL) != 0) {
        const std::string_view path(name);
        if (path.ends_with(kLogSuffix)) {
            layer_file->is_log = true;
            layer_file->log = platform::file_identity(platform::utf8_path(std::string(path)));
            std::string index(path.substr(0, path.size() - kLogSuffix.size()));
            layer_file->index = platform::file_identity(platform::utf8_path(index.append(kIndexSuffix)));
        }
    }
    return rc;
}

bool register_layer() {
    system_layer = sqlite3_vfs_find(nullptr);
    if (system_layer == nullptr) return false;
    // Everything else, its settings included, is the system layer's.
    static sqlite3_vfs layer = *system_layer;
    layer.pNext = nullptr;
    layer.zName = kName;
    layer.xOpen = open_file;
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

std::optional<OpenedLog> opened_log(sqlite3* db) {
    sqlite3_file* file = nullptr;
    if (db == nullptr || sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &file) != SQLITE_OK ||
        file == nullptr || file->pMethods == nullptr ||
        file->pMethods != methods_of_version(file->pMethods->iVersion))
        return std::nullopt;
    const auto* layer_file = reinterpret_cast<const LayerFile*>(file);
    if (!layer_file->is_log) return std::nullopt;
    return OpenedLog{layer_file->log, layer_file->index};
}

int last_file_error() { return file_error; }

std::optional<ErrorKind> refused_side_file_kind() { return refused_kind; }

void forget_file_error() {
    file_error = 0;
    refused_kind.reset();
}

}  // namespace pomi::sql
