#pragma once
// The record store: the data folder and the one SQLite connection to
// pomi-parking.db in it. Every record operation is a method of Store; the
// methods live in several store_*.cpp files by topic.
//
// Reads never fail outward: a failing statement gives an empty list or
// nothing and an unreadable row is skipped. Writes return an error text.
// Only one thread (the GUI thread) uses a Store.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/src/fee.h"
#include "core/src/result.h"
#include "store/accounts.h"
#include "store/audit.h"
#include "store/exit_request.h"
#include "store/park.h"
#include "store/reports.h"
#include "store/store_row.h"
#include "core/src/time_stamp.h"

// The connection is the store's own: its type is only named here, and every
// other layer reaches the records through the methods of Store.
namespace pomi::sql {
class Db;
}  // namespace pomi::sql
namespace pomi::test {
struct StoreAccess;
}  // namespace pomi::test

namespace pomi {

// File name of the database inside the data folder.
inline constexpr const char* kDatabaseFileName = "pomi-parking.db";

// Whether every path the program makes in `data_dir` (its lock, the
// database and its side files, the copies) fits SQLite and the system: asked
// before anything is made there. Error: "기록 파일 열기 실패: " and the
// text of kind NameTooLong.
Status data_folder_fits(const std::filesystem::path& data_dir);

// Default of the setting `initial_password`: the password every new or reset
// administrator account starts with.
inline constexpr const char* kDefaultInitialPassword = "lotus";

// Default of the setting `master_initial_password`.
inline constexpr const char* kDefaultMasterInitialPassword = "pepper";

// The day closing's error when the day's per-store totals cannot be read.
inline constexpr const char* kClosingTotalsUnread = "매장별 합계를 읽지 못해 마감하지 않았어요";
// The start of every other failed closing's error: "마감 안 됨: {why}".
inline constexpr const char* kDayNotClosed = "마감 안 됨";

// See Store::data_stamp.
struct DataStamp {
    std::int64_t own_changes = 0;   // rows written on the store's connection
    std::int64_t other_commits = 0;  // PRAGMA data_version: commits of other connections
    bool operator==(const DataStamp&) const = default;
};

// What one slice of the retention purge did.
struct PurgeStep {
    std::int64_t records = 0;
    std::int64_t audit_rows = 0;
    bool done = false;  // nothing old is left (or the purge failed): no further slice needed
};

class Store {
public:
    // Creates the data folder when missing, opens the database (a new file
    // readable by its owner only), checks its version (file_version.h), sets
    // WAL and synchronous FULL, brings an older file up to date, and seeds
    // the default rows of the tables that hold none in one transaction
    // (nothing is written when none is missing).
    // Errors: "data 폴더를 못 만듦: {}", "기록 파일 열기 실패: {}" (also for a
    // database file of 0 bytes while the backup folder holds copies: that is
    // damage, and the text names the backup folder; and for a file this
    // account cannot write, which is never opened for reading only),
    // "기록 파일 준비 실패: {}", a seeding error text alone, or one of the refusals of a sound file
    // (file_version.h): in use by another program past the busy time (kind
    // InUse), of another program (ForeignFile), or of a newer format
    // (NewerFile). Failures of the system and of SQLite carry their kind and
    // its Korean sentence (platform/error_text.h); an empty file beside
    // backups is of kind Damaged.
    // A file whose write-ahead log was left beside it (an earlier run that
    // did not close, or a log of another file) is checked first in full on
    // copies of both (store/left_log_check.h), before anything is written to
    // it or moved from the log into it: a file sound alone but not with the
    // log is refused by the log's name (kind ForeignFile), as a marked copy
    // beside any log is; one damaged even alone is refused as damaged (kind
    // Damaged). Before all that, the copies of the backup folder and of the
    // upgrade's folder that carry no copy mark are marked.
    static Result<Store> open(const std::filesystem::path& data_dir);
    // A second connection to the database of `data_dir`, for work beside the
    // program's own store (the retention purge): the file must exist and be
    // the one the program's store opened; nothing is made, seeded or
    // brought up to date. Errors: "기록 파일 열기 실패: {}" (a file put in
    // place of the one opened: kind NotTheFileOpened), "기록 파일 준비 실패: {}".
    static Result<Store> open_existing(const std::filesystem::path& data_dir);

    Store(Store&&) noexcept;
    Store& operator=(Store&&) noexcept;
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    const std::filesystem::path& data_dir() const { return data_dir_; }
    std::filesystem::path database_path() const { return data_dir_ / kDatabaseFileName; }

    // ---- settings ----
    // The stored text of `key`, or `fallback` when missing, not text, or on error.
    std::string setting(std::string_view key, std::string_view fallback);
    // Saves `value` under `key`; "설정을 저장하지 못했어요: {}" when it cannot.
    Status set_setting(std::string_view key, std::string_view value);
    // The setting `initial_password` (default "lotus").
    std::string initial_password();
    // The setting `master_initial_password` (default "pepper"): the master's
    // first password on the login server, named in the first-login toast.
    std::string master_initial_password();
    // Writes every (key, value) pair and the audit row (who, "설정 변경", no
    // car, before "", `after`, reason "") in one transaction: all or nothing.
    Status save_settings(const std::vector<std::pair<std::string, std::string>>& values, std::string_view who,
                         std::string_view after);

    // ---- stores, locations, reasons ----
    // Inserts a store (active) with its discount kinds, all or nothing.
    Result<std::int64_t> insert_store(const FeePolicy& policy, std::int64_t sort, std::uint32_t color);
    std::vector<StoreRow> stores(bool include_hidden);
    std::optional<StoreRow> store_by_id(std::int64_t id);
    // Updates (with an id) or adds (without) a store and replaces its discount
    // kinds in one transaction; then the audit row "요금 정책 저장".
    Result<std::int64_t> save_store(std::optional<std::int64_t> id, const FeePolicy& policy,
                                    std::uint32_t color);
    // Shows or hides a store, with its audit row in the same transaction: the
    // row is written only when the change is saved. The database error text.
    Status set_store_active(std::int64_t id, bool active);
    std::vector<Location> locations(bool include_hidden);
    // Replaces the location list (pairs of name and short name) in one transaction.
    Status save_locations(const std::vector<std::pair<std::string, std::string>>& pairs);
    std::vector<std::string> full_reasons();
    Status save_full_reasons(const std::vector<std::string>& names);

    // ---- change detection ----
    // A stamp that changes whenever the database may have changed: a row
    // written on this connection or a commit of any other connection to the
    // file. Costs no table read, so a periodic refresh can compare it with
    // the stamp of its last read and skip lists that cannot have changed.
    // Nothing when it cannot be told (read the lists then).
    std::optional<DataStamp> data_stamp();
    // The rows written on this connection so far (DataStamp::own_changes),
    // read without a statement.
    std::int64_t own_changes() const;

    // ---- this connection (store_connection.cpp) ----
    // Gives back the pages SQLite caches for this connection (what a screen
    // read and let go); later reads fill the cache again. Nothing to report
    // when it cannot.
    void release_cached_pages();
    // Lets this connection's commits go without waiting for the disk: a power
    // cut may lose its last commits, never the file's wholeness. Only for a
    // connection whose lost work is simply done again (the retention purge);
    // the desk's commits stay synchronous.
    void relax_commit_sync();
    // Leaves the moving of this connection's log into the file to
    // checkpoint_log, instead of the commit that finds the log long: a
    // connection that writes in slices keeps that work out of its slices.
    void checkpoint_by_hand();
    // Moves what the log holds into the file as far as no reader needs it,
    // without waiting for any connection and without holding the write lock,
    // so that the desk saves meanwhile. Nothing to report when it cannot: the
    // next commit of another connection checkpoints instead.
    void checkpoint_log();

    // ---- park queries ----
    std::optional<Park> park_by_id(std::int64_t id);
    std::vector<Park> parked_cars();
    // The keypad's look-up: the parked cars with these plate digits, oldest
    // entry first. A failed read (or a matching record that cannot be read)
    // is "차량 기록을 읽지 못했어요: {}", never an empty list, so a parked car is
    // not taken for a new one.
    Result<std::vector<Park>> find_parked_by_last4(std::string_view last4);
    std::vector<Park> today_history(std::string_view last4);
    std::vector<Park> corrected_exits(std::string_view biz_date);
    std::vector<Park> full_discount_exits(std::string_view from, std::string_view to);
    // The cars with the security office, oldest entry first. Read into the
    // memory of `reuse` (the list of the last read), so a long list read again
    // at every refresh takes no new memory.
    std::vector<Park> handover_cars(std::vector<Park> reuse = {});

    // ---- park writes: each writes its record and its audit rows in one transaction ----
    // Every write of the store that another program's write lock keeps out
    // past the busy time fails with file_in_use_text (store/file_in_use.h):
    // what did not happen ("입차 안 됨", "마감 안 됨", ...) and why, in Korean.
    // The new ticket number, or "입차 저장 실패: {}". The audit row's reason
    // says "입차 시각 직접 지정" when `typed_time` says a time was typed;
    // without it, when `in_at` is not the current minute.
    Result<std::int64_t> insert_entry(std::string_view last4, std::string_view plate,
                                      const StoreRow& store, std::string_view loc_short,
                                      std::string_view in_at, std::optional<bool> typed_time = std::nullopt);
    // `what`: "출차", "다시 정산" or "마감 보정". The result as written, or "출차 저장 실패: {}".
    // Typed minutes above the bound are refused; a sheet of a kind of the
    // exit store counts as the kind gives it, however many minutes that is.
    Result<FeeResult> settle_exit(const Park& park, const ExitRequest& request, std::string_view what);
    Status void_entry(const Park& park, std::string_view memo);
    Status revert_to_parked(const Park& park, std::string_view reason);
    Status set_in_at(const Park& park, std::string_view in_at, std::string_view reason);
    Status set_park_store(const Park& park, const StoreRow& store, std::string_view reason);
    Status set_location(const Park& park, std::string_view loc_short);

    // ---- audit trail ----
    // Appends a row stamped now_text(); a row naming a car marks it edited
    // unless `what` is exactly "입차", "출차" or "영수증 재발행". Never fails outward.
    void audit(std::string_view who, std::string_view what, std::optional<std::int64_t> park_id,
               std::string_view before, std::string_view after, std::string_view reason);
    void audit_reprint(const Park& park);
    std::optional<std::string> last_audit_at();
    // Rows whose date lies in [from, to], newest first, at most 3000.
    std::vector<AuditLogRow> audit_log(std::string_view from, std::string_view to);
    // The rows of [from, to] other than plain entries, exits, logins and first closings, oldest first.
    std::vector<CorrectionRow> corrections(std::string_view from, std::string_view to);
    // How many rows `corrections` gives, and the first `limit` of them, read
    // without the rest.
    FirstCorrections first_corrections(std::string_view from, std::string_view to, std::size_t limit);
    // The audit rows of one car, in the order written.
    std::vector<ParkHistoryRow> park_history(std::int64_t park_id);

    // ---- administrator accounts ----
    Result<bool> login(std::string_view name, std::string_view password);
    Status change_password(std::string_view name, std::string_view new_password);
    Status reset_password(std::string_view name);
    Status delete_account(std::string_view name);
    Status add_account(std::string_view name);
    std::vector<AdminAccount> accounts();

    // ---- reports and search (store_reports.cpp, store_search.cpp); reads never fail outward ----
    // Every active store, plus hidden stores with non-void records in the range; by sort, then id.
    std::vector<StoreSummary> store_summary(std::string_view from, std::string_view to);
    // One row per calendar day of [from, to]; empty when a date does not parse or to < from.
    std::vector<DayTotals> daily_totals(std::string_view from, std::string_view to);
    // Per (store name, discount name) of the settled records, in the order first met.
    std::vector<DiscountUsage> discount_usage(std::string_view from, std::string_view to);
    // The sections above together with the period's full-discount exits, its
    // corrections (their number and the first kReportCorrections), the first
    // day's newest closing and corrected exits, from one read of the period's
    // records (days only when from != to).
    ClosingReport closing_report(std::string_view from, std::string_view to);
    // At most kSearchLimit records, newest entry first; `cut` when more matched.
    SearchResult search(const SearchFilter& filter);
    // The day closing of `date` with the highest version.
    std::optional<ClosingInfo> last_closing(std::string_view date);
    DbStats stats();

    // ---- day closing (store_closing.cpp) ----
    // In one transaction: with hand_over, every parked car with biz_in on or
    // before `date` goes to the security office; then the next closing version
    // of `date` with its per-store totals and its audit row ("영업 마감", or
    // "마감 다시 확정" for a later version). On failure "마감 안 됨: {why}" with
    // the database's reason, or kClosingTotalsUnread when the totals cannot be
    // read (nothing changed either way).
    Result<DayClosed> close_day(std::string_view date, bool hand_over);

    // ---- removing records (store_purge.cpp) ----
    // Deletes finished records and audit rows older than keep_days (clamped
    // to 30..36500 days) and writes the audit row that counts them, all in
    // one transaction. The number of records deleted; never fails (a failure
    // deletes nothing and gives 0).
    std::int64_t purge_old(std::int64_t keep_days);
    // One slice of the same purge, for running it between frames: deletes
    // old records and audit rows in small batches until about half of
    // `budget` is spent or nothing old is left, all in one transaction with
    // the run's one audit row: the first slice that deletes something writes
    // it, each later one brings its totals up to date, so that the row counts
    // what went however far the run got. Call again until `done`, which ends
    // the run (the next call starts another, with a row of its own). A
    // failure changes nothing and ends the run (`done`, nothing counted).
    PurgeStep purge_old_step(std::int64_t keep_days, std::chrono::milliseconds budget);
    // Deletes, in one transaction, the records entered in [from, to] (only
    // finished ones unless include_parked), their audit rows and the closings
    // of those dates, and writes the audit row "기록 지움" that counts them;
    // then compacts the file. A failure (the audit row's too) deletes
    // nothing. Callers back up first with backup_now and delete nothing when
    // that failed.
    Result<std::int64_t> delete_range(std::string_view from, std::string_view to, bool include_parked);
    // Deletes every record, audit row and closing and writes the audit row
    // "기록 전부 지움", in one transaction; the number of records there were.
    // Callers back up first, as above.
    Result<std::int64_t> wipe_all();

    // ---- backups (backup.cpp) ----
    // backup_database with the data folder and the setting backup_dir2, on the
    // calling thread.
    Result<std::string> backup_now(bool timestamped);

    // When open made the database new while the backup folder held copies
    // (the file was lost, not a first start): the text that tells the
    // attendant so, with the newest copy's name and how to put it back.
    const std::optional<std::string>& made_beside_backups() const { return made_beside_backups_; }

private:
    // The connection, for store operations that live in other files of this
    // layer, and for tests and benchmarks through their one access
    // (tests/support/store_access.h). Statements taken from it must not
    // outlive the Store.
    friend struct test::StoreAccess;
    sql::Db& db() { return *db_; }

    Store(std::filesystem::path data_dir, sql::Db db);

    Status seed_defaults();
    // The audit row inside the caller's transaction; its failure is returned.
    Status write_audit(std::string_view who, std::string_view what, std::optional<std::int64_t> park_id,
                       std::string_view before, std::string_view after, std::string_view reason);

    // The audit row of the sliced purge's run, once a slice wrote it: what
    // it counts so far, and the cut-off it names.
    struct PurgeRow {
        std::int64_t id = 0;
        std::string cutoff;
        std::int64_t records = 0;
        std::int64_t audit_rows = 0;
    };
    // Inside the slice's transaction: writes the run's audit row, or brings
    // `row` up to date with the slice's `step`; the row as it now stands.
    Result<PurgeRow> count_purge_slice(const std::optional<PurgeRow>& row, const std::string& cutoff,
                                       const PurgeStep& step);

    std::filesystem::path data_dir_;
    std::unique_ptr<sql::Db> db_;  // never null but in a Store moved from
    std::optional<PurgeRow> purge_row_;
    std::optional<std::string> made_beside_backups_;
};

}  // namespace pomi
