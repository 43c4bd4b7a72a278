#include "store/sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <list>
#include <mutex>
#include <system_error>

#include "core/src/clock.h"
#include "platform/error_text.h"
#include "platform/file_identity.h"
#include "platform/folder_changes.h"
#include "platform/owner_only_file.h"
#include "platform/utf8_path.h"
#include "store/owner_only_vfs.h"
#include "store/side_file.h"

namespace pomi::sql {

// The file a connection opened, for telling at each commit whether its path
// still names it. The folder's names are watched from before SQLite opens the
// file, so no change after it opened goes unseen.
struct OpenedFile {
    explicit OpenedFile(std::filesystem::path file) : path(std::move(file)), names(path.parent_path()) {}
    std::filesystem::path path;
    platform::FolderChanges names;
    platform::FileIdentity identity;  // read through SQLite's handle, not the path
    sqlite3* connection = nullptr;
    bool in_place = true;  // what the last look at the path found
    // Once another program wrote the file in place: the name beside it that
    // the log the program wrote goes to (or went to), where no start reads it
    // as the file's log.
    std::optional<std::filesystem::path> log_set_aside;
};

namespace {

constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI |
                           SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
constexpr int kBusyMillis = 5000;
constexpr std::size_t kCacheSize = 16;

std::string errmsg(sqlite3* db) {
    const char* m = db ? sqlite3_errmsg(db) : nullptr;
    return m ? std::string(m) : std::string("unknown database error");
}

// Where the log of `db`'s database `file` goes once another program wrote the
// file in place (Db::set_side_files_aside); nothing while no other did.
std::optional<std::filesystem::path> place_of_log(sqlite3* db, const std::string& file);

// The kind of the latest failure of `db`, from SQLite's result code and, for
// a failed open or read or write of a file, the system's error behind it: the
// one the file layer kept when a file call failed (SQLite's own may belong to
// a later call by then).
platform::ErrorKind failure_kind(sqlite3* db) {
    if (db == nullptr) return platform::ErrorKind::Other;
    // A file another program wrote in place reads as a mix of two files, and
    // fails as damaged, or at its commit: either way, it is not the file opened.
    if (sqlite3_extended_errcode(db) == SQLITE_CONSTRAINT_COMMITHOOK || !written_by_program_only(db))
        return platform::ErrorKind::NotTheFileOpened;
    switch (sqlite3_extended_errcode(db) & 0xff) {
        case SQLITE_BUSY: return platform::ErrorKind::InUse;
        case SQLITE_READONLY: return platform::ErrorKind::ReadOnly;
        case SQLITE_PERM:
        case SQLITE_AUTH: return platform::ErrorKind::NoPermission;
        case SQLITE_FULL: return platform::ErrorKind::DiskFull;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return platform::ErrorKind::Damaged;
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR: {
            if (const std::optional<platform::ErrorKind> refused = refused_side_file_kind()) return *refused;
            const int system = last_file_error() != 0 ? last_file_error() : sqlite3_system_errno(db);
            if (system == 0) return platform::ErrorKind::Other;
            return platform::error_kind(std::error_code(system, std::system_category()));
        }
        default: return platform::ErrorKind::Other;
    }
}

// The text of a failure of `db`: SQLite's words `raw`, after the Korean
// sentence of the failure's kind (read-only, no permission, disk full). A lock
// held by another connection keeps SQLite's words alone: whoever met it says
// what did not happen (Db::failed_on_lock).
Error failure_text(sqlite3* db, std::string raw) {
    const platform::ErrorKind kind = failure_kind(db);
    if (kind == platform::ErrorKind::InUse) return Error(kind, std::move(raw));
    // SQLite's words for a refused commit say nothing: the file's path does,
    // and for a file another program wrote in place, where the log went.
    if (kind == platform::ErrorKind::NotTheFileOpened) {
        const char* name = sqlite3_db_filename(db, "main");
        std::string file = name ? name : "";
        if (const std::optional<std::filesystem::path> place = place_of_log(db, file))
            file += " — 다른 프로그램이 이 파일에 덮어썼어요. 그 전에 저장한 기록 중 파일에 아직 옮기지 않은 것은 " +
                    platform::path_text(*place) + " 파일에 그대로 두었어요";
        return platform::described_error(kind, file);
    }
    return platform::described_error(kind, raw);
}

bool names(const std::filesystem::path& path, const std::optional<platform::FileIdentity>& identity) {
    if (!identity) return false;
    const std::optional<platform::FileIdentity> now = platform::file_identity(path);
    return now && *now == *identity;
}

// Whether the path of the file opened still names it.
bool still_at_path(const OpenedFile& file) { return names(file.path, file.identity); }

// Whether the write-ahead log the connection writes to is still the one
// beside the file: a log deleted or replaced by someone else would take the
// next commit where no reader finds it.
bool log_still_beside(const OpenedFile& file) {
    const std::optional<OpenedLog> log = opened_log(file.connection);
    return !log || !log->log || names(side_file(file.path, "-wal"), log->log);
}

// Whether the database file and its side files, where they are, are plain
// files: SQLite would wait forever to open a pipe for reading (the rollback
// journal is read so), and would write to a device.
Status plain_files_only(const std::filesystem::path& file) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        const std::filesystem::path path = side_file(file, suffix);
        std::error_code ec;
        const std::filesystem::file_status status = std::filesystem::status(path, ec);
        if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
            return fail(platform::described_error(platform::ErrorKind::NotAFile, platform::path_text(path)));
    }
    return ok();
}

// Refuses a commit (SQLite rolls it back) once the file opened, or its log,
// is no longer the one at its path, or another program wrote the file in
// place. The paths are read again unless the system says that nothing that
// could change what they name changed since they were last found in place:
// the folder's names and the names of the folders above it, all told before
// the call that changed them returns, and on Linux the mount table. (On
// Windows SQLite opens the file without delete sharing, so that nothing can
// delete, rename or replace it while it is open; Windows refuses to rename a
// folder above it too, Wine's host does not.) Reading the paths costs about
// as much as the rest of a commit on a fast disk, milliseconds under Wine;
// asking costs a call or two that do not block.
int refuse_other_file(void* opened) {
    auto* file = static_cast<OpenedFile*>(opened);
    // A copy made over the file in place keeps its identity and its name;
    // its stamp tells (one call on the open handle).
    if (!written_by_program_only(file->connection)) {
        file->in_place = false;
        return 1;
    }
    if (file->in_place && !file->names.may_have_changed()) return 0;
    file->in_place = still_at_path(*file) && log_still_beside(*file);
    return file->in_place ? 0 : 1;
}

void remove_if_named(const std::filesystem::path& path, const std::optional<platform::FileIdentity>& identity) {
    std::error_code ec;
    if (names(path, identity)) std::filesystem::remove(path, ec);
}

// Gives the file `identity` at `path` the name `to`, unless another file
// took either name. Where the system does not let the name of an open file
// go (Windows), it stays; the caller tries again once the file is closed.
void rename_if_named(const std::filesystem::path& path, const std::optional<platform::FileIdentity>& identity,
                     const std::filesystem::path& to) {
    std::error_code ec;
    if (names(path, identity) && !std::filesystem::exists(std::filesystem::symlink_status(to, ec)))
        std::filesystem::rename(path, to, ec);
}

// A name beside `log` for setting it aside: its own name and the time, with a
// number after it when that is taken.
std::filesystem::path free_name_beside(const std::filesystem::path& log) {
    std::filesystem::path base = log;
    base += "-" + format_local(clock::wall_seconds(), "%Y%m%d-%H%M%S");
    std::filesystem::path name = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(name, ec)); ++n) {
        name = base;
        name += "-" + std::to_string(n);
    }
    return name;
}

// The files the program's own stores opened, by absolute path: a second
// connection to one of these paths (a backup, the purge) opens only the same
// file, never one put in its place, whose side files it would otherwise take
// for its own and, when closing, delete.
std::mutex held_mutex;
std::vector<const OpenedFile*> held_files;

std::optional<platform::FileIdentity> held_identity(const std::filesystem::path& path) {
    std::lock_guard lock(held_mutex);
    for (const OpenedFile* file : held_files)
        if (file->path == path) return file->identity;
    return std::nullopt;
}

void hold(const OpenedFile* file) {
    std::lock_guard lock(held_mutex);
    held_files.push_back(file);
}

void let_go(const OpenedFile* file) {
    std::lock_guard lock(held_mutex);
    std::erase(held_files, file);
}

// Where each log set aside goes, by the log's identity: every connection of
// the program to the file (the store's, a backup's, the purge's) names and
// uses the same place, whichever of them sets it aside.
std::vector<std::pair<platform::FileIdentity, std::filesystem::path>> places_of_logs;  // guarded by held_mutex

std::filesystem::path place_for_log(const platform::FileIdentity& log, const std::filesystem::path& log_path) {
    std::lock_guard lock(held_mutex);
    for (auto& [identity, place] : places_of_logs) {
        if (identity != log) continue;
        // A place chosen for an earlier log whose file number the system gave
        // again is chosen anew: kept only while the log is still at its name
        // and the place free beside it, or the log is there already. Asked in
        // this order, another connection renaming the log to its place
        // meanwhile (outside this lock) reads as one or the other, never as neither.
        std::error_code ec;
        const bool still_to_go = names(log_path, log) && place.parent_path() == log_path.parent_path() &&
                                 !std::filesystem::exists(std::filesystem::symlink_status(place, ec));
        if (!still_to_go && !names(place, log)) place = free_name_beside(log_path);
        return place;
    }
    return places_of_logs.emplace_back(log, free_name_beside(log_path)).second;
}

std::optional<std::filesystem::path> place_of_log(sqlite3* db, const std::string& file) {
    if (written_by_program_only(db)) return std::nullopt;
    const std::optional<OpenedLog> log = opened_log(db);
    if (!log || !log->log || file.empty()) return std::nullopt;
    return place_for_log(*log->log, platform::utf8_path(file + "-wal"));
}

// Whether SQLite can open `file` and its side files by their full path.
Status path_fits(const std::filesystem::path& file, const char* layer) {
    constexpr std::size_t kLongestSideSuffix = sizeof("-journal") - 1;
    const sqlite3_vfs* vfs = sqlite3_vfs_find(layer);
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(file, ec);
    const std::size_t length = platform::path_text(ec ? file : full).size() + kLongestSideSuffix;
    if (vfs == nullptr || length < static_cast<std::size_t>(vfs->mxPathname)) return ok();
    return fail(platform::described_error(platform::ErrorKind::NameTooLong,
                                          "path of " + std::to_string(length) + " bytes, at most " +
                                              std::to_string(vfs->mxPathname - 1)));
}

}  // namespace

// Prepared statements by SQL text, most recently returned first.
class StmtCache {
public:
    ~StmtCache() {
        for (auto& e : entries_) sqlite3_finalize(e.second);
    }

    sqlite3_stmt* take(const std::string& key) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->first == key) {
                sqlite3_stmt* s = it->second;
                entries_.erase(it);
                return s;
            }
        }
        return nullptr;
    }

    void give_back(std::string key, sqlite3_stmt* stmt) {
        for (auto& e : entries_) {
            if (e.first == key) {  // a twin taken while this one was in use
                sqlite3_finalize(stmt);
                return;
            }
        }
        entries_.emplace_front(std::move(key), stmt);
        while (entries_.size() > kCacheSize) {
            sqlite3_finalize(entries_.back().second);
            entries_.pop_back();
        }
    }

private:
    std::list<std::pair<std::string, sqlite3_stmt*>> entries_;
};

// ---- Stmt ----

Stmt::Stmt(sqlite3_stmt* stmt, sqlite3* db, StmtCache* cache, std::string key)
    : stmt_(stmt), db_(db), cache_(cache), key_(std::move(key)) {}

Stmt::Stmt(Stmt&& o) noexcept
    : stmt_(std::exchange(o.stmt_, nullptr)),
      db_(std::exchange(o.db_, nullptr)),
      cache_(std::exchange(o.cache_, nullptr)),
      key_(std::move(o.key_)) {}

Stmt& Stmt::operator=(Stmt&& o) noexcept {
    if (this != &o) {
        release();
        stmt_ = std::exchange(o.stmt_, nullptr);
        db_ = std::exchange(o.db_, nullptr);
        cache_ = std::exchange(o.cache_, nullptr);
        key_ = std::move(o.key_);
    }
    return *this;
}

Stmt::~Stmt() { release(); }

void Stmt::release() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    if (cache_) {
        cache_->give_back(std::move(key_), stmt_);
    } else {
        sqlite3_finalize(stmt_);
    }
    stmt_ = nullptr;
    cache_ = nullptr;
}

Status Stmt::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) return fail(ErrorKind::Other, errmsg(db_));
    return ok();
}

Status Stmt::bind(int index, std::string_view value) {
    if (sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8) != SQLITE_OK)
        return fail(ErrorKind::Other, errmsg(db_));
    return ok();
}

Status Stmt::bind_null(int index) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) return fail(ErrorKind::Other, errmsg(db_));
    return ok();
}

Status Stmt::bind(int index, const Value& value) {
    if (std::holds_alternative<std::int64_t>(value)) return bind(index, std::get<std::int64_t>(value));
    if (std::holds_alternative<std::string>(value))
        return bind(index, std::string_view(std::get<std::string>(value)));
    return bind_null(index);
}

Status Stmt::bind_all(const std::vector<Value>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (auto st = bind(static_cast<int>(i + 1), values[i]); !st) return st;
    }
    return ok();
}

Result<bool> Stmt::step() {
    forget_file_error();
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Error text = failure_text(db_, errmsg(db_));
    sqlite3_reset(stmt_);
    return fail(std::move(text));
}

Status Stmt::run() {
    for (;;) {
        auto r = step();
        if (!r) return fail(std::move(r.error()));
        if (!*r) break;
    }
    sqlite3_reset(stmt_);
    return ok();
}

void Stmt::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Stmt::column_count() const { return sqlite3_column_count(stmt_); }


// The value of a result column, or null when there is no such column. One
// call per column instead of one per question keeps wide row walks cheap. The
// value is read on this connection's own thread (no mutex is taken on it), and
// only until the next step or reset.
sqlite3_value* Stmt::cell(int col) const {
    if (col < 0 || col >= sqlite3_column_count(stmt_)) return nullptr;
    return sqlite3_column_value(stmt_, col);
}

std::optional<std::int64_t> Stmt::column_int(int col) const {
    sqlite3_value* v = cell(col);
    if (!v || sqlite3_value_type(v) != SQLITE_INTEGER) return std::nullopt;
    return static_cast<std::int64_t>(sqlite3_value_int64(v));
}

std::optional<std::string> Stmt::column_text(int col) const {
    auto view = column_view(col);
    if (!view) return std::nullopt;
    return std::string(*view);
}

std::optional<std::string_view> Stmt::column_view(int col) const {
    sqlite3_value* v = cell(col);
    if (!v || sqlite3_value_type(v) != SQLITE_TEXT) return std::nullopt;
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    if (!p) return std::string_view();
    return std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(v)));
}

std::optional<double> Stmt::column_number(int col) const {
    sqlite3_value* v = cell(col);
    if (!v) return std::nullopt;
    const int t = sqlite3_value_type(v);
    if (t != SQLITE_INTEGER && t != SQLITE_FLOAT) return std::nullopt;
    return sqlite3_value_double(v);
}

bool Stmt::column_is_null(int col) const {
    sqlite3_value* v = cell(col);
    return v && sqlite3_value_type(v) == SQLITE_NULL;
}

Status fits_sqlite_path(const std::filesystem::path& file) {
    const char* layer = owner_only_vfs();
    if (layer == nullptr) return refuse(kOwnerOnlyLayerFailedText);
    return path_fits(file, layer);
}

// ---- Db ----

Result<Db> Db::open(const std::filesystem::path& file) { return open_with(file, kOpenFlags); }

Result<Db> Db::open_existing(const std::filesystem::path& file) {
    return open_with(file, kOpenFlags & ~SQLITE_OPEN_CREATE);
}

Result<Db> Db::open_read_only(const std::filesystem::path& file) {
    return open_with(file, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE);
}

Result<Db> Db::open_with(const std::filesystem::path& file, int flags) {
    // Never SQLite's default layer, which would make the side files with the
    // folder's access; without the owner-only layer nothing is made at all.
    const char* layer = owner_only_vfs();
    if (layer == nullptr) return refuse(kOwnerOnlyLayerFailedText);
    forget_file_error();  // a failure of this open is not told by an earlier one's
    // SQLite takes a path up to its layer's length; a longer one would fail
    // as "unable to open database file", after the file was made empty.
    if (Status fits = path_fits(file, layer); !fits) return fail(std::move(fits.error()));
    if (Status plain = plain_files_only(file); !plain) return fail(std::move(plain.error()));
    // A new database is made readable by its owner only before SQLite opens
    // it; the owner-only layer does the same for its side files.
    if ((flags & SQLITE_OPEN_CREATE) != 0) {
        if (auto made = platform::create_owner_only_file(file); !made) return fail(std::move(made.error()));
    }
    // A connection that may write: the folder's names are watched from before
    // SQLite opens the file, so a name changed while it opens is told at the
    // first commit.
    std::unique_ptr<OpenedFile> opened;
    if ((flags & SQLITE_OPEN_READWRITE) != 0) {
        std::error_code ec;
        std::filesystem::path absolute = std::filesystem::absolute(file, ec).lexically_normal();
        if (ec) absolute = file;
        opened = std::make_unique<OpenedFile>(std::move(absolute));
    }
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(platform::path_text(file).c_str(), &raw, flags, layer);
    if (rc != SQLITE_OK) {
        Error text = raw ? failure_text(raw, errmsg(raw)) : Error(ErrorKind::Other, sqlite3_errstr(rc));
        sqlite3_close_v2(raw);
        return fail(std::move(text));
    }
    if (opened && after_open()) after_open()(file);
    sqlite3_busy_timeout(raw, kBusyMillis);
    Db db;
    db.db_ = raw;
    db.cache_ = std::make_unique<StmtCache>();
    db.transaction_statements_ = std::make_unique<StmtCache>();
    if (opened) {
        // The file SQLite holds, by its handle; when it cannot be told, the
        // connection commits as it would without the check.
        const std::optional<platform::FileIdentity> identity = opened_file_identity(raw);
        // A second connection to a file a store holds: only that very file,
        // and only while no other program wrote it in place, refused before
        // anything of it or beside it was read.
        if ((flags & SQLITE_OPEN_CREATE) == 0) {
            const std::optional<platform::FileIdentity> held = held_identity(opened->path);
            if (held && (identity != held || !written_by_program_only(raw))) {
                db.db_ = nullptr;
                sqlite3_close_v2(raw);
                return fail(platform::described_error(platform::ErrorKind::NotTheFileOpened, platform::path_text(opened->path)));
            }
        }
        if (identity) {
            opened->identity = *identity;
            opened->connection = raw;
            db.opened_ = std::move(opened);
            sqlite3_commit_hook(raw, refuse_other_file, db.opened_.get());
            if ((flags & SQLITE_OPEN_CREATE) != 0) {
                hold(db.opened_.get());
                db.holds_file_ = true;
            }
        }
    }
    return db;
}

std::function<void(const std::filesystem::path&)>& Db::after_open() {
    static std::function<void(const std::filesystem::path&)> seam;
    return seam;
}

Status Db::still_the_file_opened() const {
    if (!opened_ || (still_at_path(*opened_) && written_by_program_only(db_))) return ok();
    return fail(platform::described_error(platform::ErrorKind::NotTheFileOpened, platform::path_text(opened_->path)));
}

namespace {

// The database file of `db`, as SQLite's own handle reaches it.
sqlite3_file* database_file(sqlite3* db) {
    sqlite3_file* file = nullptr;
    if (db == nullptr || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        file == nullptr || file->pMethods == nullptr)
        return nullptr;
    return file;
}

}  // namespace

Status Db::read_file_bytes(std::int64_t offset, std::span<char> out) {
    sqlite3_file* file = database_file(db_);
    if (file == nullptr) return refuse("database is not open");
    const int rc = file->pMethods->xRead(file, out.data(), static_cast<int>(out.size()), offset);
    if (rc != SQLITE_OK) return fail(ErrorKind::Other, sqlite3_errstr(rc));
    return ok();
}

Status Db::write_file_bytes(std::int64_t offset, std::span<const char> bytes) {
    sqlite3_file* file = database_file(db_);
    if (file == nullptr) return refuse("database is not open");
    forget_file_error();
    int rc = file->pMethods->xWrite(file, bytes.data(), static_cast<int>(bytes.size()), offset);
    if (rc == SQLITE_OK) rc = file->pMethods->xSync(file, SQLITE_SYNC_FULL);
    if (rc == SQLITE_OK) return ok();
    if (const std::optional<platform::ErrorKind> refused = refused_side_file_kind())
        return fail(platform::described_error(*refused, platform::path_text(opened_ ? opened_->path : "")));
    if (last_file_error() != 0)
        return fail(platform::error_text(std::error_code(last_file_error(), std::system_category())));
    return fail(ErrorKind::Other, sqlite3_errstr(rc));
}

Db::Db() = default;

Db::Db(Db&& o) noexcept
    : db_(std::exchange(o.db_, nullptr)),
      cache_(std::move(o.cache_)),
      transaction_statements_(std::move(o.transaction_statements_)),
      opened_(std::move(o.opened_)),
      holds_file_(std::exchange(o.holds_file_, false)),
      savepoint_depth_(std::exchange(o.savepoint_depth_, 0)),
      rolled_back_on_lock_(std::exchange(o.rolled_back_on_lock_, false)) {}

Db& Db::operator=(Db&& o) noexcept {
    if (this != &o) {
        close();
        db_ = std::exchange(o.db_, nullptr);
        cache_ = std::move(o.cache_);
        transaction_statements_ = std::move(o.transaction_statements_);
        opened_ = std::move(o.opened_);
        holds_file_ = std::exchange(o.holds_file_, false);
        savepoint_depth_ = std::exchange(o.savepoint_depth_, 0);
        rolled_back_on_lock_ = std::exchange(o.rolled_back_on_lock_, false);
    }
    return *this;
}

Db::~Db() { close(); }

void Db::close() {
    cache_.reset();  // finalizes the cached statements first
    transaction_statements_.reset();
    const std::optional<OpenedLog> left = leave_lost_file(true);
    const std::optional<OpenedLog> aside = opened_ && opened_->log_set_aside ? opened_log(db_) : std::nullopt;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    // The side files of a file no longer at its path are this connection's
    // own: left there, the next reader would apply them to the file now
    // there. Any other side file (another's, or one made since) stays.
    if (left && opened_) {
        remove_if_named(side_file(opened_->path, "-wal"), left->log);
        remove_if_named(side_file(opened_->path, "-shm"), left->index);
    }
    if (aside && opened_) set_side_files_aside(*aside);
    if (opened_ && holds_file_) let_go(opened_.get());
    holds_file_ = false;
    opened_.reset();  // after the connection, whose commit hook points at it
}

bool Db::checkpoint_all_frames(bool wait) {
    // A reader on an older snapshot (a backup, the purge) keeps frames
    // after its snapshot out of the file: only a checkpoint that copied every
    // frame of the log tells that the log holds nothing the file lacks.
    if (!wait) sqlite3_busy_timeout(db_, 0);
    int frames = -1;
    int copied = -1;
    const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_FULL, &frames, &copied);
    if (!wait) sqlite3_busy_timeout(db_, kBusyMillis);
    return rc == SQLITE_OK && frames == copied;
}

void Db::set_side_files_aside(const OpenedLog& log) {
    if (!log.log) return;
    const std::filesystem::path log_path = side_file(opened_->path, "-wal");
    if (!opened_->log_set_aside) opened_->log_set_aside = place_for_log(*log.log, log_path);
    rename_if_named(log_path, log.log, *opened_->log_set_aside);
    remove_if_named(side_file(opened_->path, "-shm"), log.index);
}

std::optional<OpenedLog> Db::leave_lost_file(bool wait) {
    if (!db_ || !opened_) return std::nullopt;
    // A file another program wrote in place: nothing more of this connection
    // goes into it, its checkpoint on close neither. The log holds what the
    // program wrote to the file that was there; it keeps every byte under
    // another name (POSIX lets the name go at once, Windows once closed).
    if (!written_by_program_only(db_)) {
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (const std::optional<OpenedLog> log = opened_log(db_); log && log->log) set_side_files_aside(*log);
        return std::nullopt;
    }
    const bool file_here = still_at_path(*opened_);
    if (file_here && log_still_beside(*opened_)) return std::nullopt;
    const std::optional<OpenedLog> log = opened_log(db_);
    // What was committed goes into the file it belongs to, wherever that is
    // now; and SQLite's own checkpoint when the connection closes, which
    // deletes the side files by their names (another file's then), never runs.
    const bool all_in_file = !log || checkpoint_all_frames(wait);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // A log that still holds frames the file lacks keeps its name: put back
    // beside it, the file gets them; the start makes no file beside it. The
    // next refused commit, or the last connection to close, tries again.
    if (file_here || !log || !all_in_file) return std::nullopt;
    // POSIX lets the names go at once, so that nothing of this connection is
    // read with the new file even if the program ends without closing.
    remove_if_named(side_file(opened_->path, "-wal"), log->log);
    remove_if_named(side_file(opened_->path, "-shm"), log->index);
    return log;
}

Result<Stmt> Db::prepare(std::string_view sql) {
    if (!db_) return refuse("database is not open");
    rolled_back_on_lock_ = false;
    forget_file_error();
    sqlite3_stmt* s = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &s, nullptr);
    if (rc != SQLITE_OK || !s) {
        sqlite3_finalize(s);
        return fail(rc == SQLITE_OK ? Error(ErrorKind::Other, "empty statement") : failure_text(db_, errmsg(db_)));
    }
    return Stmt(s, db_, nullptr, {});
}

Result<Stmt> Db::cached(std::string_view sql) { return take_from(*cache_, sql); }

Result<Stmt> Db::take_from(StmtCache& cache, std::string_view sql) {
    if (!db_) return refuse("database is not open");
    rolled_back_on_lock_ = false;
    forget_file_error();
    std::string key(sql);
    if (sqlite3_stmt* s = cache.take(key)) return Stmt(s, db_, &cache, std::move(key));
    sqlite3_stmt* s = nullptr;
    const int rc = sqlite3_prepare_v3(db_, key.data(), static_cast<int>(key.size()),
                                      SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    if (rc != SQLITE_OK || !s) {
        sqlite3_finalize(s);
        return fail(rc == SQLITE_OK ? Error(ErrorKind::Other, "empty statement") : failure_text(db_, errmsg(db_)));
    }
    return Stmt(s, db_, &cache, std::move(key));
}

Status Db::run_transaction_statement(const char* sql) {
    auto st = take_from(*transaction_statements_, sql);
    if (!st) return fail(std::move(st.error()));
    Status done = st->run();
    // A commit refused for a lost file: nothing of this connection stays beside the file now there.
    if (!done && done.error().kind() == platform::ErrorKind::NotTheFileOpened && !in_transaction()) {
        st = Stmt{};  // reset before the connection looks at its log
        (void)leave_lost_file(false);
    }
    return done;
}

Status Db::exec(const std::string& sql) {
    if (!db_) return refuse("database is not open");
    rolled_back_on_lock_ = false;
    forget_file_error();
    char* msg = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        Error text = failure_text(db_, msg ? std::string(msg) : errmsg(db_));
        sqlite3_free(msg);
        // A commit refused for a lost file: nothing of this connection stays beside the file now there.
        if (text.kind() == platform::ErrorKind::NotTheFileOpened && !in_transaction()) (void)leave_lost_file(false);
        return fail(std::move(text));
    }
    return ok();
}

Status Db::run(std::string_view sql, const std::vector<Value>& params) {
    auto st = prepare(sql);
    if (!st) return fail(std::move(st.error()));
    if (auto b = st->bind_all(params); !b) return b;
    return st->run();
}

Status Db::run_cached(std::string_view sql, const std::vector<Value>& params) {
    auto st = cached(sql);
    if (!st) return fail(std::move(st.error()));
    if (auto b = st->bind_all(params); !b) return b;
    return st->run();
}

Result<std::optional<std::int64_t>> Db::query_int(std::string_view sql,
                                                  const std::vector<Value>& params) {
    auto st = prepare(sql);
    if (!st) return fail(std::move(st.error()));
    if (auto b = st->bind_all(params); !b) return fail(std::move(b.error()));
    auto row = st->step();
    if (!row) return fail(std::move(row.error()));
    if (!*row) return std::optional<std::int64_t>{};
    return st->column_int(0);
}

std::int64_t Db::changes() const { return db_ ? sqlite3_changes64(db_) : 0; }

std::int64_t Db::total_changes() const { return db_ ? sqlite3_total_changes64(db_) : 0; }

std::int64_t Db::last_insert_rowid() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

std::string Db::error_text() const { return errmsg(db_); }

bool Db::failed_on_lock() const {
    if (!db_) return false;
    const int code = sqlite3_extended_errcode(db_) & 0xff;
    // SQLITE_LOCKED is a conflict inside this connection or process (a table
    // a statement of its own still reads), no other program's lock.
    return rolled_back_on_lock_ || code == SQLITE_BUSY;
}

bool Db::failed_on_duplicate() const {
    if (!db_) return false;
    const int code = sqlite3_extended_errcode(db_);
    return code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY;
}

bool Db::failed_for_read_only() const {
    if (!db_) return false;
    const int code = sqlite3_extended_errcode(db_);
    return code == SQLITE_READONLY_ROLLBACK || code == SQLITE_READONLY_RECOVERY || code == SQLITE_READONLY_CANTINIT ||
           code == SQLITE_READONLY_CANTLOCK;
}

bool Db::read_only() const { return db_ && sqlite3_db_readonly(db_, "main") == 1; }

void Db::checkpoint_on_close(bool on) {
    if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, on ? 0 : 1, nullptr);
}

bool Db::in_transaction() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

// ---- Transaction ----

Result<Transaction> Transaction::begin(Db& db, Mode mode) {
    if (!db.is_open()) return refuse("database is not open");
    if (db.in_transaction()) {
        const int depth = db.savepoint_depth_ + 1;
        if (auto st = db.exec("SAVEPOINT pomi_sp_" + std::to_string(depth)); !st)
            return fail(std::move(st.error()));
        db.savepoint_depth_ = depth;
        return Transaction(&db, depth);
    }
    const char* sql = mode == Mode::Immediate ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED";
    if (auto st = db.run_transaction_statement(sql); !st) return fail(std::move(st.error()));
    db.savepoint_depth_ = 0;
    return Transaction(&db, 0);
}

Transaction::Transaction(Transaction&& o) noexcept
    : db_(std::exchange(o.db_, nullptr)), depth_(o.depth_) {}

Transaction::~Transaction() { rollback(); }

Status Transaction::commit() {
    if (!db_) return refuse("transaction already ended");
    if (depth_ > 0) {
        auto st = db_->exec("RELEASE pomi_sp_" + std::to_string(depth_));
        if (!st) {
            rollback();
            return st;
        }
        db_->savepoint_depth_ = depth_ - 1;
        db_ = nullptr;
        return ok();
    }
    auto st = db_->run_transaction_statement("COMMIT");
    if (!st) {
        rollback();  // a failed COMMIT can leave the transaction open
        return st;
    }
    db_ = nullptr;
    return ok();
}

void Transaction::rollback() {
    if (!db_) return;
    Db* db = std::exchange(db_, nullptr);
    // The rollback's own statements succeed; the caller still learns that a
    // lock ended the transaction.
    const bool on_lock = db->failed_on_lock();
    if (depth_ > 0) {
        const std::string name = "pomi_sp_" + std::to_string(depth_);
        if (db->in_transaction()) {
            (void)db->exec("ROLLBACK TO " + name);
            (void)db->exec("RELEASE " + name);
        }
        db->savepoint_depth_ = depth_ - 1;
    } else {
        if (db->in_transaction()) (void)db->exec("ROLLBACK");
        db->savepoint_depth_ = 0;
        // A statement that failed on a file another program wrote in place:
        // its log leaves the file's side now.
        if (!written_by_program_only(db->db_)) (void)db->leave_lost_file(false);
    }
    db->rolled_back_on_lock_ = on_lock;
}

}  // namespace pomi::sql
