#include "store/owner_only_vfs.h"

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <utility>

#include "platform/owner_only_file.h"
#include "platform/utf8_path.h"

namespace pomi::sql {
namespace {

constexpr char kName[] = "pomi-owner-only";
constexpr std::string_view kLogSuffix = "-wal";
constexpr std::string_view kIndexSuffix = "-shm";

sqlite3_vfs* system_layer = nullptr;

// The system's error for the latest file this layer refused on this thread
// because a link stood at its name: SQLite asks for it as the reason of the
// failed open, so the failure reads as a link in the way, not as a bad file.
thread_local int refused_error = 0;

// A side file that cannot be made owner-only (a link at its name, a folder
// that refuses it) is not opened at all: SQLite would make it with the
// folder's access, or write through the link.
bool make_owner_only(std::string_view file) {
    const std::filesystem::path path = platform::utf8_path(std::string(file));
    if (platform::create_owner_only_file(path)) return true;
    if (platform::is_link(path)) refused_error = platform::link_in_the_way_error().value();
    return false;
}

int last_error(sqlite3_vfs*, int size, char* text) {
    if (refused_error != 0) return std::exchange(refused_error, 0);
    return system_layer->xGetLastError ? system_layer->xGetLastError(system_layer, size, text) : 0;
}

int open_file(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out_flags) {
    refused_error = 0;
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
    return system_layer->xOpen(system_layer, name, file, flags, out_flags);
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
    return sqlite3_vfs_register(&layer, 0) == SQLITE_OK;
}

bool layer_registered() {
    static const bool registered = register_layer();
    return registered;
}

}  // namespace

Status prepare_owner_only_layer() {
    if (!layer_registered()) return fail(kOwnerOnlyLayerFailedText);
    return ok();
}

const char* owner_only_vfs() { return layer_registered() ? kName : nullptr; }

}  // namespace pomi::sql
