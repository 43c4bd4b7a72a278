#pragma once
// A thin layer over the SQLite C interface: one connection, prepared
// statements with numbered parameters that are always reset after use,
// strict column reads by storage class, and transactions that roll back on
// every failure path. Nothing here throws.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/src/result.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace pomi::test {
struct StoreAccess;
}  // namespace pomi::test

namespace pomi::sql {

// A bound parameter value: NULL, a 64-bit integer or a text.
using Value = std::variant<std::monostate, std::int64_t, std::string>;

inline Value null() { return Value{}; }
inline Value integer(std::int64_t v) { return Value{v}; }
inline Value text(std::string v) { return Value{std::move(v)}; }
inline Value flag(bool v) { return Value{std::int64_t{v ? 1 : 0}}; }

class Db;
class StmtCache;
struct OpenedFile;
struct OpenedLog;

// One prepared statement. Its destructor resets it and clears its bindings,
// so a statement never stays active after use (an active statement blocks
// VACUUM, BEGIN and checkpoints). A cached statement goes back to its cache.
// A Stmt must not outlive the Db it came from.
class Stmt {
public:
    Stmt() = default;
    Stmt(Stmt&& other) noexcept;
    Stmt& operator=(Stmt&& other) noexcept;
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    ~Stmt();

    // Binds parameter `index` (1-based, the N of ?N).
    Status bind(int index, const Value& value);
    Status bind(int index, std::int64_t value);
    Status bind(int index, std::string_view value);
    Status bind_null(int index);
    // Binds values to ?1, ?2, ... in order.
    Status bind_all(const std::vector<Value>& values);

    // One step: true when a row is ready, false when done, or the error text.
    Result<bool> step();
    // Steps to the end (for statements that return no rows we care about).
    Status run();
    // Resets the statement so it can run again with new bindings.
    void reset();

    int column_count() const;
    // Strict reads: a value only when the column holds that storage class.
    std::optional<std::int64_t> column_int(int col) const;
    std::optional<std::string> column_text(int col) const;
    // The same text without a copy, valid until the next step or reset.
    std::optional<std::string_view> column_view(int col) const;
    // INTEGER or REAL as a double; nothing for other classes.
    std::optional<double> column_number(int col) const;
    bool column_is_null(int col) const;

private:
    friend class Db;
    friend class StmtCache;
    Stmt(sqlite3_stmt* stmt, sqlite3* db, StmtCache* cache, std::string key);

    void release();
    sqlite3_value* cell(int col) const;

    sqlite3_stmt* stmt_ = nullptr;
    sqlite3* db_ = nullptr;
    StmtCache* cache_ = nullptr;
    std::string key_;
};

// Whether SQLite takes `file` and its side files by their full path (the
// system's file layer allows 511 bytes on POSIX); an error of kind
// NameTooLong with the length and the bound when it does not.
Status fits_sqlite_path(const std::filesystem::path& file);

// One SQLite connection.

class Db {
public:
    // Opens (and creates when missing) the database file with the flags every
    // connection of the program uses, and a busy time-out of 5000 ms.
    // A connection that may write commits only while its path still names the
    // file it opened: once that file was deleted, moved away or replaced, every
    // commit is refused and rolled back (ErrorKind::NotTheFileOpened), so no
    // write goes to a file nobody will find again. (The path is read again
    // only after the system told of a change that could have touched it:
    // platform::FolderChanges.)
    static Result<Db> open(const std::filesystem::path& file);
    // The same for a file that must exist already: a missing one is an
    // error and is never made. A second connection to a file a connection
    // made by `open` holds opens that file only: another file put in its
    // place is refused (ErrorKind::NotTheFileOpened) before anything of it
    // or beside it is read.
    static Result<Db> open_existing(const std::filesystem::path& file);
    // Opens an existing file for reading only (nothing is created beside it).
    static Result<Db> open_read_only(const std::filesystem::path& file);

    Db();
    Db(Db&& other) noexcept;
    Db& operator=(Db&& other) noexcept;
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    ~Db();

    bool is_open() const { return db_ != nullptr; }

    // Compiles a statement outside the statement cache.
    Result<Stmt> prepare(std::string_view sql);
    // Takes a statement from the cache of at most 16 (least recently used
    // dropped first), compiling it on a miss. While taken it is not shared.
    Result<Stmt> cached(std::string_view sql);

    // Runs a batch of statements without parameters.
    Status exec(const std::string& sql);
    // Prepares, binds ?1.. from `params` and steps to the end.
    Status run(std::string_view sql, const std::vector<Value>& params = {});
    // The same with a statement of the cache: for the few statements that run
    // again and again (a car's entry and exit), which are then compiled once.
    Status run_cached(std::string_view sql, const std::vector<Value>& params);
    // The first column of the first row as an integer (NULL or no row: nothing).
    Result<std::optional<std::int64_t>> query_int(std::string_view sql,
                                                  const std::vector<Value>& params = {});

    std::int64_t changes() const;
    // Rows changed by this connection since it was opened (rolled-back ones too).
    std::int64_t total_changes() const;
    std::int64_t last_insert_rowid() const;
    // The connection's latest error text.
    std::string error_text() const;
    // Whether the latest failure was a lock that another connection held
    // longer than the busy time-out (SQLITE_BUSY), not damage or a fault (a
    // conflict inside this process, SQLITE_LOCKED, is a fault). It survives the rollback that follows such a
    // failure, so it can be asked after sql::in_transaction returns.
    bool failed_on_lock() const;
    // Whether the latest failure was a row whose key, or a value that must be
    // unique, another row holds already (a uniqueness conflict, not another
    // constraint or a fault).
    bool failed_on_duplicate() const;
    // Whether the latest failure was a read-only connection that would have
    // to write to read the file: a hot journal to roll back, or a WAL index
    // it cannot build. A connection that may write reads such a file.
    bool failed_for_read_only() const;
    // Whether SQLite opened the file for reading only (a file this account
    // cannot write is opened so, without an error).
    bool read_only() const;
    // Whether closing the connection (the last one of the file in this
    // process) moves the log into the file, as SQLite does by default.
    void checkpoint_on_close(bool on);
    // Whether a transaction is open on this connection.
    bool in_transaction() const;
    // For a connection that may write: whether its path still names the file
    // it opened, and no other program wrote that file in place since; else
    // the refusal of kind NotTheFileOpened with the path.
    Status still_the_file_opened() const;
    // Reads, or writes and flushes, bytes of the database file through the
    // handle SQLite opened it with: the file this connection uses, whatever
    // its path names by now. Only before SQLite has read the file, or for
    // bytes SQLite itself never writes.
    Status read_file_bytes(std::int64_t offset, std::span<char> out);
    Status write_file_bytes(std::int64_t offset, std::span<const char> bytes);

private:
    friend class Transaction;
    // The SQLite handle, for this layer and for tests and benchmarks through
    // their one access (tests/support/store_access.h).
    friend struct ::pomi::test::StoreAccess;
    sqlite3* raw() const { return db_; }
    static Result<Db> open_with(const std::filesystem::path& file, int flags);
    // Called with the path right after SQLite opened a file for a connection
    // that may write, before anything reads it: a seam that lets a test change the path's file at that moment
    // (tests/support/store_access.h). Empty in the program.
    static std::function<void(const std::filesystem::path&)>& after_open();
    // A statement of `cache`, compiled on a miss.
    Result<Stmt> take_from(StmtCache& cache, std::string_view sql);
    // BEGIN and COMMIT, compiled once per connection and kept apart from the
    // statement cache, so that they never push a statement out of it.
    Status run_transaction_statement(const char* sql);
    void close();
    // Gives the log the name OpenedFile::log_set_aside and removes the log's
    // index, each only while it is `log`'s own.
    void set_side_files_aside(const OpenedLog& log);
    // Once another program wrote the file in place: no checkpoint into it,
    // and the log set aside (set_side_files_aside). Once the file opened (or
    // its log) is no longer at its path: moves what
    // was committed into the file opened, keeps SQLite from deleting side
    // files by name when closing, and, once every frame of the log is in the
    // file, removes this connection's own log and index from beside the file
    // now there (where the system allows it while they are open). `wait`:
    // readers on older snapshots are waited for up to the busy time, else not
    // at all. The log the connection held, when the file was lost and its
    // side files went.
    std::optional<OpenedLog> leave_lost_file(bool wait);
    // Runs a full checkpoint; whether it copied every frame of the log into
    // the file.
    bool checkpoint_all_frames(bool wait);

    sqlite3* db_ = nullptr;
    std::unique_ptr<StmtCache> cache_;
    std::unique_ptr<StmtCache> transaction_statements_;
    std::unique_ptr<OpenedFile> opened_;  // the file a commit must still find at its path
    bool holds_file_ = false;             // a store's own connection, which second connections must match
    int savepoint_depth_ = 0;
    bool rolled_back_on_lock_ = false;  // a rollback after a lock failure ran since the last statement
};

// A transaction (or, inside another one, a savepoint). It must end with
// commit(); otherwise the destructor rolls it back. A failed commit also rolls
// back, so no failure path leaves a transaction open.
class Transaction {
public:
    enum class Mode { Deferred, Immediate };

    static Result<Transaction> begin(Db& db, Mode mode = Mode::Immediate);

    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    Status commit();
    void rollback();

private:
    Transaction(Db* db, int depth) : db_(db), depth_(depth) {}

    Db* db_ = nullptr;
    int depth_ = 0;  // 0: a real transaction; N: savepoint pomi_sp_N
};

// Runs `body` (returning Status or Result<T>) inside a transaction; commits
// when it succeeds, rolls back when it or the commit fails.
template <class F>
auto in_transaction(Db& db, F&& body, Transaction::Mode mode = Transaction::Mode::Immediate)
    -> decltype(body()) {
    auto tx = Transaction::begin(db, mode);
    if (!tx) return fail(std::move(tx.error()));
    auto result = body();
    if (!result) {
        tx->rollback();
        return result;
    }
    if (auto done = tx->commit(); !done) return fail(std::move(done.error()));
    return result;
}

}  // namespace pomi::sql
