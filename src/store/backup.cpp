// Database copies with VACUUM INTO on a connection of their own.
#include "store/backup.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <system_error>

#include "core/src/clock.h"
#include "core/src/text.h"
#include "platform/error_text.h"
#include "platform/new_file.h"
#include "platform/utf8_path.h"
#include "store/copy_mark.h"
#include "store/side_file.h"
#include "store/sqlite.h"
#include "store/store.h"

namespace pomi {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBackupPrefix = "pomi-parking-";
constexpr std::string_view kTemporaryPrefix = ".pomi-parking-";
constexpr std::string_view kTemporaryMark = ".part";

bool starts_with(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

bool is_backup_name(const fs::path& name) { return starts_with(platform::path_text(name), kBackupPrefix); }

// A copy in progress, or its SQLite side files: hidden, and not beginning with
// the backup prefix, so pruning never counts or deletes it as a backup.
bool is_temporary_name(std::string_view name) {
    return starts_with(name, kTemporaryPrefix) && name.find(kTemporaryMark) != std::string_view::npos;
}

void remove_quietly(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
}

// Removes the temporary copies that an interrupted backup (the program
// quit or killed mid-copy) left in `folder`.
void remove_leftover_copies(const fs::path& folder) {
    platform::remove_leftover_temporaries(folder, is_temporary_name);
}

// The answer of PRAGMA quick_check on the copy: nothing when it is sound.
std::optional<std::string> check_copy(const fs::path& copy) {
    auto db = sql::Db::open_read_only(copy);
    if (!db) return db.error().text();
    auto st = db->prepare("PRAGMA quick_check");
    if (!st) return st.error().text();
    auto row = st->step();
    if (!row) return row.error().text();
    if (!*row) return std::string("no answer");
    const std::string answer = st->column_text(0).value_or("?");
    if (answer != "ok") return answer;
    // A sound but empty file is no copy of the records: every file of this
    // program holds its records table.
    auto tables = db->query_int("SELECT count(*) FROM sqlite_schema WHERE type='table' AND name='parks'");
    if (!tables) return tables.error().text();
    if (tables->value_or(0) == 0) return std::string("기록 표가 없는 빈 파일");
    return std::nullopt;
}

bool all_digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A copy made in the same second as another of its folder gets a number of
// its own after the time: "pomi-parking-YYYYMMDD-HHMMSS-2.db" up to -99.
constexpr int kMostCopiesPerSecond = 99;
constexpr std::size_t kCopyNumberDigits = 2;

// When a copy named `name` was made, as "YYYYMMDDHHMMSS" and two digits of
// its number within that second, so that sorting puts the copy made last
// last; nothing for a name the program does not give its copies. A daily
// copy counts as made at the start of its day.
std::optional<std::string> copy_name_order(std::string_view name) {
    if (!starts_with(name, kBackupPrefix) || name.size() < kBackupPrefix.size() + 3) return std::nullopt;
    std::string_view stamp = name.substr(kBackupPrefix.size());
    if (stamp.substr(stamp.size() - 3) != ".db") return std::nullopt;
    stamp.remove_suffix(3);
    if (stamp.size() == 8 && all_digits(stamp)) return std::string(stamp) + "00000000";
    if (stamp.size() < 15 || stamp[8] != '-' || !all_digits(stamp.substr(0, 8)) || !all_digits(stamp.substr(9, 6)))
        return std::nullopt;
    const std::string seconds = std::string(stamp.substr(0, 8)) + std::string(stamp.substr(9, 6));
    if (stamp.size() == 15) return seconds + "01";
    const std::string_view number = stamp.substr(16);
    if (stamp[15] != '-' || number.size() > kCopyNumberDigits || !all_digits(number) || number[0] == '0')
        return std::nullopt;
    return seconds + std::string(kCopyNumberDigits - number.size(), '0') + std::string(number);
}

// The order of `copy` among the copies of its folder: copy_name_order, and
// for any other name the file's own time.
std::string made_at(const fs::path& copy) {
    if (std::optional<std::string> named = copy_name_order(platform::path_text(copy.filename()))) return *named;
    std::error_code ec;
    const fs::file_time_type written = fs::last_write_time(copy, ec);
    if (ec) return {};
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::file_clock::to_sys(written).time_since_epoch());
    return format_local(seconds.count(), "%Y%m%d%H%M%S") + "00";
}

// Whether SQLite could have a side file of `file` open, or play one into it:
// such a file is never written to from outside SQLite.
bool side_file_beside(const fs::path& file) {
    for (const char* suffix : {"-wal", "-journal", "-shm"}) {
        std::error_code ec;
        if (fs::exists(fs::symlink_status(side_file(file, suffix), ec))) return true;
    }
    return false;
}

// Whether the database of `db` holds at least one record; nothing when it
// cannot be read.
std::optional<bool> any_record(sql::Db& db) {
    auto any = db.query_int("SELECT EXISTS(SELECT 1 FROM parks)");
    if (!any || !*any) return std::nullopt;
    return **any == 1;
}

// Whether the database file `file` holds at least one record (read only;
// nothing is made beside it).
bool holds_records(const fs::path& file) {
    auto db = sql::Db::open_read_only(file);
    return db && any_record(*db) == true;
}

// The copy made last among `copies` (as backup_files orders them) that holds a record.
std::optional<fs::path> newest_with_records(const std::vector<fs::path>& copies) {
    for (auto it = copies.rbegin(); it != copies.rend(); ++it)
        if (holds_records(*it)) return *it;
    return std::nullopt;
}

bool holds_copy_with_records(const fs::path& folder) { return newest_with_records(backup_files(folder)).has_value(); }

// Fills the empty temporary file `temp` with the copy and gives it the name
// `target` once it is flushed to disk and checked.
Status write_copy(sql::Db& db, platform::NewFile& temp, const fs::path& target) {
    // SQLite fills the file by its name (absolute, so a folder typed as
    // "file:..." is never read as a URI).
    if (Status closed = temp.close(); !closed) return fail(closed.error().wrapped("복사 실패(", ")"));
    const fs::path& path = temp.path();
    auto st = db.prepare("VACUUM INTO ?1");
    if (!st) return fail(st.error().wrapped("복사 실패(", ")"));
    if (auto b = st->bind(1, std::string_view(platform::path_text(path))); !b) return fail(b.error().wrapped("복사 실패(", ")"));
    if (auto copied = st->run(); !copied) return fail(copied.error().wrapped("복사 실패(", ")"));
    // A file another program wrote while the copy read it (a copy made over
    // it in place) gave pages of two files: no copy of either.
    if (Status same = db.still_the_file_opened(); !same) return fail(same.error().wrapped("복사 실패(", ")"));
    // Marked as a copy before it has its name: a start never plays another
    // file's log into a copy put back in the records' place.
    if (auto marked = set_copy_mark(path, true); !marked) return fail(std::move(marked.error()));
    if (auto problem = check_copy(path)) return refuse("복사본 검사 실패(" + *problem + ")");
    // The copy is whole under its name; a folder that cannot be flushed now
    // at worst loses the new name at a power cut, never a good copy.
    if (Status moved = temp.place(target); !moved) return fail(moved.error().wrapped("이름을 바꾸지 못했어요(", ")"));
    return ok();
}

// The name of `number`'s copy made in the same second as the copy `file_name`.
std::string numbered_name(const std::string& file_name, int number) {
    if (number == 1) return file_name;
    return file_name.substr(0, file_name.size() - 3) + "-" + std::to_string(number) + ".db";
}

// A name for a time-stamped copy that no file of `folder` has yet: a copy of
// the same second (closed a day, then backed up before deleting records) is
// a copy of its own, never the earlier one handed back.
Result<fs::path> free_copy_name(const fs::path& folder, const std::string& file_name) {
    for (int number = 1; number <= kMostCopiesPerSecond; ++number) {
        const fs::path target = folder / numbered_name(file_name, number);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(target, ec))) return target;
    }
    return refuse("복사 실패(같은 초에 만든 사본이 너무 많아요)");
}

// One target: the copy made (or, for the daily copy, found) at
// folder/file_name, or why not.
Result<fs::path> copy_into(sql::Db& db, const fs::path& folder, const std::string& file_name, bool timestamped) {
    std::error_code ec = platform::make_private_folders(folder);
    if (ec) return fail(platform::error_text(ec).wrapped("폴더를 만들지 못했어요(", ")"));
    remove_leftover_copies(folder);
    mark_unmarked_copies(folder);

    fs::path target = folder / file_name;
    if (!timestamped) {
        if (fs::exists(fs::symlink_status(target, ec))) return target;  // today's copy is there already
    } else {
        auto free = free_copy_name(folder, file_name);
        if (!free) return fail(std::move(free.error()));
        target = std::move(*free);
    }

    // Made new, owner-only and empty first (never through a link placed at
    // the name): VACUUM INTO fills an empty file. A failed copy is removed with it.
    Result<platform::NewFile> temp = platform::NewFile::create(folder, platform::path_text(target.filename()));
    if (!temp) return fail(temp.error().wrapped("복사 실패(", ")"));
    // SQLite could not open a path longer than it takes, and would say only
    // that it cannot open the file.
    if (Status fits = sql::fits_sqlite_path(temp->path()); !fits) return fail(fits.error().wrapped("복사 실패(", ")"));
    if (Status written = write_copy(db, *temp, target); !written) return fail(std::move(written.error()));
    return target;
}

// The connection a backup copies through: its own, beside the store's. It
// never makes the file: a database that is gone is an error, not an empty copy.
Result<sql::Db> open_for_backup(const fs::path& data_dir) {
    auto db = sql::Db::open_existing(data_dir / kDatabaseFileName);
    if (!db) return fail(db.error().wrapped("백업용으로 못 열었어요: "));
    return db;
}

// A folder as a failure names it: a long path is cut in its middle, so that
// the reason after it still shows in a toast.
std::string folder_label(const fs::path& folder) {
    constexpr std::size_t kHead = 40, kTail = 79;
    const std::string text = platform::path_text(folder);
    const std::size_t n = char_count(text);
    if (n <= kHead + kTail + 1) return text;
    return first_chars(text, kHead) + "…" + char_slice(text, n - kTail, n);
}

std::string backup_file_name(bool timestamped) {
    return "pomi-parking-" + format_local(clock::wall_seconds(), timestamped ? "%Y%m%d-%H%M%S" : "%Y%m%d") + ".db";
}

// Held while a copy is named and made: a backup of the worker and one of the
// desk (before records are deleted) in the same second would otherwise both
// find the same name free and the later would take the earlier one's place.
std::mutex& copies_being_made() {
    static std::mutex lock;
    return lock;
}

}  // namespace

std::string BackupReport::written_text() const {
    std::vector<std::string> paths;
    for (const fs::path& p : written) paths.push_back(platform::path_text(p));
    return join_nonempty(paths, ", ");
}

std::string BackupReport::text() const {
    std::string out = written_text();
    if (!failures.empty()) out += " (못 쓴 곳: " + join_nonempty(failures, ", ") + ")";
    return out;
}

std::string BackupReport::partial_failure_text() const {
    std::string out = join_nonempty(failures, ", ");
    if (!written.empty()) out += " — 백업한 곳: " + written_text();
    return out;
}

std::vector<fs::path> backup_files(const fs::path& folder) {
    std::vector<fs::path> copies;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return copies;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        const fs::directory_entry& entry = *it;
        std::error_code type_ec;
        // Files only: a folder or link that happens to carry the prefix stays untouched.
        if (!entry.is_regular_file(type_ec) || entry.is_symlink(type_ec)) continue;
        if (is_backup_name(entry.path().filename())) copies.push_back(entry.path());
    }
    // Made last is last: a name sorted as text would put a daily copy after
    // the time-stamped copies of its own day.
    std::vector<std::pair<std::string, fs::path>> by_time;
    for (fs::path& copy : copies) by_time.emplace_back(made_at(copy), std::move(copy));
    std::sort(by_time.begin(), by_time.end());
    copies.clear();
    for (auto& [when, copy] : by_time) copies.push_back(std::move(copy));
    return copies;
}

std::optional<fs::path> copy_to_put_back(const fs::path& folder) {
    const std::vector<fs::path> copies = backup_files(folder);
    if (std::optional<fs::path> newest = newest_with_records(copies)) return newest;
    if (copies.empty()) return std::nullopt;
    return copies.back();
}

void prune_backups(const fs::path& folder, std::size_t keep) {
    const std::vector<fs::path> copies = backup_files(folder);
    const std::size_t excess = copies.size() > keep ? copies.size() - keep : 0;
    for (std::size_t i = 0; i < excess; ++i) remove_quietly(copies[i]);
}

void mark_unmarked_copies(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        const fs::directory_entry& entry = *it;
        std::error_code type_ec;
        if (!entry.is_regular_file(type_ec) || entry.is_symlink(type_ec)) continue;
        if (!copy_name_order(platform::path_text(entry.path().filename()))) continue;
        if (side_file_beside(entry.path()) || marked_as_copy(entry.path())) continue;
        (void)set_copy_mark(entry.path(), true);  // a copy that cannot be marked stays as it was
    }
}

Result<BackupReport> run_backup(const fs::path& data_dir, std::string_view second_dir, bool timestamped) {
    const std::lock_guard<std::mutex> one_at_a_time(copies_being_made());
    auto db = open_for_backup(data_dir);
    if (!db) return fail(std::move(db.error()));

    const std::string file_name = backup_file_name(timestamped);
    std::vector<fs::path> targets{backup_folder(data_dir)};
    if (const std::string second = trim(second_dir); !second.empty()) targets.push_back(platform::utf8_path(second));

    // A daily copy of a file without records (one made new after the
    // records were lost) beside earlier copies would count among those kept,
    // push a copy with records out and be named as the newest.
    const bool no_records = !timestamped && any_record(*db) == false;

    BackupReport report;
    for (const fs::path& folder : targets) {
        if (no_records && holds_copy_with_records(folder)) continue;
        std::error_code ec;
        const bool existed = !timestamped && fs::exists(fs::symlink_status(folder / file_name, ec));
        auto copy = copy_into(*db, folder, file_name, timestamped);
        if (copy) report.written.push_back(std::move(*copy));
        else report.failures.push_back(folder_label(folder) + ": " + copy.error().text());
        // A folder whose copy was already there is left as it is; any other
        // folder is pruned, also after a failed copy.
        if (!existed) prune_backups(folder);
    }
    if (report.written.empty() && !report.failures.empty()) {
        return refuse("백업 폴더에 쓰지 못했어요 (" + join_nonempty(report.failures, ", ") + ")");
    }
    return report;
}

Result<fs::path> backup_before_upgrade(const fs::path& data_dir) {
    const std::lock_guard<std::mutex> one_at_a_time(copies_being_made());
    auto db = open_for_backup(data_dir);
    if (!db) return fail(std::move(db.error()));
    auto copy = copy_into(*db, upgrade_backup_folder(data_dir), backup_file_name(true), true);
    if (!copy) return fail(std::move(copy.error()));
    return copy;
}

fs::path longest_backup_path(const fs::path& data_dir) {
    // The temporary name NewFile gives a copy: "." + name + ".XXXXXX" + ".part".
    const std::string longest_name = numbered_name(backup_file_name(true), kMostCopiesPerSecond);
    return upgrade_backup_folder(data_dir) / ("." + longest_name + ".XXXXXX" + std::string(kTemporaryMark));
}

void remove_backups_except(const fs::path& folder, const fs::path& kept) {
    for (const fs::path& copy : backup_files(folder))
        if (copy != kept) remove_quietly(copy);
}

Result<std::string> backup_database(const fs::path& data_dir, const std::string& second_dir, bool timestamped) {
    auto report = run_backup(data_dir, second_dir, timestamped);
    if (!report) return fail(std::move(report.error()));
    return report->text();
}

Result<std::string> Store::backup_now(bool timestamped) {
    return backup_database(data_dir_, setting("backup_dir2", ""), timestamped);
}

}  // namespace pomi
