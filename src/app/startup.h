#pragma once
// The small decisions of start-up, kept apart from main so they can be tested.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/src/result.h"

namespace pomi {

// The argument that marks a start by the self-update.
inline constexpr const char* kUpdatedFlag = "--updated";

// True when one argument (the program path included) equals "--updated" exactly.
bool has_updated_flag(const std::vector<std::string>& args);

// Takes the single-instance lock with `acquire` (true: held, false: held by
// another copy, error: no lock could be made). With `updated`, "held by
// another" is tried again after each `pause` of 500 ms for as long as
// `old_copy_ending` says the copy this one replaces is still ending, however
// long that takes, and up to 40 more times while it is not (a copy that runs
// on); a lock taken while that copy still ends is returned once it has
// ended. Without it, a copy found ending is waited for the same way but
// without trying the lock, which is the update's new copy's to take, and
// then the lock is tried once, as it is at once when no copy is ending. An
// error ends the attempts at once and is returned.
Result<bool> acquire_with_retry(bool updated, const std::function<Result<bool>()>& acquire,
                                const std::function<bool()>& old_copy_ending,
                                const std::function<void(std::chrono::milliseconds)>& pause);

// A copy that hands the booth over to an update's new copy keeps its ending
// mark, once it has let go of its locks, until `successor_holds_lock` says
// the new copy holds the lock, checked after each `pause` of 100 ms, at most
// `limit` in all: a copy started by hand meanwhile waits for the mark, and so
// never takes the lock before the new copy.
void wait_for_successor(const std::function<bool()>& successor_holds_lock,
                        const std::function<void(std::chrono::milliseconds)>& pause,
                        std::chrono::milliseconds limit);
inline constexpr std::chrono::milliseconds kSuccessorWait{120'000};

// The data folder: the executable's folder joined with "data"; the relative
// "data" when the executable's path is unknown or has no parent folder.
std::filesystem::path data_folder_beside(const std::optional<std::filesystem::path>& executable);

// The screenshot folder: "shots" in the folder that holds the data folder; the
// relative "shots" when the data folder has no parent.
std::filesystem::path shots_folder_of(const std::filesystem::path& data_folder);

// What a starting copy prints on standard error while it waits for a copy
// that is ending (or, started by the update, for the copy it replaces).
inline constexpr const char* kWaitingForOldCopyText = "이전 판이 끝나기를 기다리는 중이에요.";

// The warning texts of start-up.
inline constexpr const char* kAlreadyRunningText =
    "포미 주차가 이미 켜져 있어요. 작업 표시줄에서 찾아 주세요.";
// What the box adds to an error of Store::open, chosen by its kind: the
// backups are named only where the file may be damaged; a folder that cannot
// be written gets kUnwritableFolderAdvice instead; a sound file (in use,
// another program's, a newer format) and a full disk get nothing more.
enum class StoreOpenAdvice { None, MoveFolder, Backups };
StoreOpenAdvice store_open_advice(ErrorKind kind);
inline constexpr const char* kUnwritableFolderAdvice =
    "기록 파일은 그대로예요. 포미 주차 폴더를 이 계정이 쓸 수 있는 곳(예: 내 문서 안)으로 옮긴 뒤 다시 켜 주세요.";
// The box's text: the error and the advice of its kind.
std::string store_open_failure_text(const Error& error, const std::filesystem::path& data_folder);
// The box's text for a lock that could not be taken or a data folder that
// could not be made: the error, and for a folder this account cannot write
// kUnwritableFolderAdvice.
std::string lock_failure_text(const Error& error, const std::filesystem::path& data_folder);
std::string window_failure_text(const std::string& error);

}  // namespace pomi
