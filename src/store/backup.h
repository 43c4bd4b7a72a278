#pragma once
// Copies of the database made with VACUUM INTO on a connection of their own,
// so the worker thread can make them while the GUI thread keeps writing.
//
// A copy is named "pomi-parking-YYYYMMDD.db" (the daily copy, at most one per
// day and folder) or "pomi-parking-YYYYMMDD-HHMMSS.db" (time-stamped; a
// second copy of the same second and folder "…-HHMMSS-2.db", up to -99,
// every one a copy of its own, made one at a time in the process). It is
// written under a hidden temporary name in the target folder, flushed to disk
// with its folder, checked with PRAGMA quick_check and only then renamed, so a
// final name never holds a partial or unchecked copy. A failure removes the
// temporary file; one left by an interrupted backup is removed by the next
// backup into that folder, and never counts as a backup. Targets: the folder
// `backup` of the data folder, then the second folder (trimmed) when given.
// After each copy a folder keeps the 30 backup files made last. Every copy is
// marked as a copy in its header before it gets its name (store/copy_mark.h).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/src/result.h"

namespace pomi {

// How many backup files each folder keeps.
inline constexpr std::size_t kBackupsKept = 30;

// What one backup run did.
struct BackupReport {
    std::vector<std::filesystem::path> written;  // copies made or already there
    std::vector<std::string> failures;           // "{folder}: {why}" of each failed target

    // The written paths joined by ", ".
    std::string written_text() const;
    // The written paths joined by ", ", then the failed targets in brackets.
    std::string text() const;
    // The failed targets first, each with its reason, then the written
    // paths: "{failures} — 백업한 곳: {written}". A toast cut for length
    // loses the end, never the folder that failed.
    std::string partial_failure_text() const;
};

// Backs up the database of `data_dir` into each target. A daily copy of a
// file without records is made only into a folder that holds no copy with
// records.
// Fails only when a target failed and none got a copy: "백업용으로 못 열었어요: {}"
// (the connection) or "백업 폴더에 쓰지 못했어요 ({failures})".
Result<BackupReport> run_backup(const std::filesystem::path& data_dir, std::string_view second_dir,
                                bool timestamped);

// The same as one text, for the worker thread and Store::backup_now.
Result<std::string> backup_database(const std::filesystem::path& data_dir, const std::string& second_dir,
                                    bool timestamped);

// The folder `backup` of the data folder: the first target of every backup.
inline std::filesystem::path backup_folder(const std::filesystem::path& data_dir) { return data_dir / "backup"; }

// The folder of the copy made before the file is brought to a newer format:
// apart from the daily and time-stamped copies, so it never counts or is
// pruned with them, and it holds at most that one copy.
inline std::filesystem::path upgrade_backup_folder(const std::filesystem::path& data_dir) {
    return backup_folder(data_dir) / "before-upgrade";
}

// A time-stamped copy into upgrade_backup_folder, with nothing pruned: the
// caller keeps it, and removes the copy of an earlier upgrade, once the
// upgrade is done. Always a file of its own, made new. Errors: "백업용으로 못
// 열었어요: {}", or why the copy failed.
Result<std::filesystem::path> backup_before_upgrade(const std::filesystem::path& data_dir);

// The longest path a backup of the database in `data_dir` makes: the
// temporary copy of a time-stamped backup in upgrade_backup_folder (SQLite
// adds its side files' names to it), so a data folder whose path fits this
// fits every backup into the data folder too.
std::filesystem::path longest_backup_path(const std::filesystem::path& data_dir);

// Deletes every backup file of `folder` but `kept`; errors are ignored.
void remove_backups_except(const std::filesystem::path& folder, const std::filesystem::path& kept);

// The backup files of `folder` (regular files whose names begin with
// "pomi-parking-"), the one made first first: by the time in the name (and
// its number within the second), a daily copy counting as made at the start
// of its day, else by the file's time. Empty when it cannot be listed.
std::vector<std::filesystem::path> backup_files(const std::filesystem::path& folder);

// The copy of `folder` the attendant is pointed to when the records were
// lost: the one made last among those that hold a record, else the one made
// last of all; nothing when the folder holds no backup file.
std::optional<std::filesystem::path> copy_to_put_back(const std::filesystem::path& folder);

// Marks every copy of `folder` that carries no copy mark (one an earlier
// version made, or one copied there by hand): only plain files with a name
// the program gives its copies, with no side file beside them, the mark
// flushed to the disk. A copy that cannot be marked is left as it was.
void mark_unmarked_copies(const std::filesystem::path& folder);

// Deletes the backup files of `folder` made first (as backup_files orders
// them) until `keep` remain. Other entries are never touched; errors are
// ignored.
void prune_backups(const std::filesystem::path& folder, std::size_t keep = kBackupsKept);

}  // namespace pomi
