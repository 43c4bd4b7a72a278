#pragma once
// The version of pomi-parking.db: which program's file it is (PRAGMA
// application_id) and which format it holds (PRAGMA user_version). A file is
// brought forward through numbered upgrade steps; a file of a newer format or
// of another program is refused, so an older program never changes what it
// does not know.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/src/result.h"
#include "store/file_in_use.h"
#include "store/sqlite.h"

namespace pomi {

// The application id of this program's files: "POMI" in ASCII.
inline constexpr std::int64_t kApplicationId = 0x504F4D49;
// The format this program writes: the number of upgrade steps it knows.
std::int64_t current_file_version();

// The refusals of Store::open for a sound file that this program must not
// use (kinds ForeignFile and NewerFile) or cannot use now (kFileInUseText, of
// kind InUse); a backup does not help with any of them.
inline constexpr const char* kForeignFileText =
    "이 기록 파일은 포미 주차의 파일이 아니에요. data 폴더에 다른 프로그램의 파일이 있는지 확인해 주세요.";
// The start of the refusal of a newer file; newer_file_text adds both versions.
inline constexpr std::string_view kNewerFileHead = "이 기록 파일은 더 새 포미 주차가 만들었어요";
std::string newer_file_text(std::int64_t file_version);
// The error of a failed step of opening: kFileInUseText (kind InUse) when
// another connection held the lock past the busy time, else `prefix` and
// `detail`, of the kind of `detail`.
Error open_failure_text(const sql::Db& db, std::string_view prefix, const Error& detail);

// The file's format version after checking that it is this program's file of
// a format it knows (0: made before versions existed, or new and empty; a
// version below 0 was never written by this program and counts as another
// program's file). Store::open asks it on a read-only connection.
// Errors: the refusals above, or "기록 파일 준비 실패: {}".
Result<std::int64_t> check_file_version(sql::Db& db);

// Brings a file of `version` up to the current one, in one transaction that
// first takes the write lock (a file that cannot be written gets no copy):
// a time-stamped copy into upgrade_backup_folder (when the file holds
// anything), then every missing step and the new version numbers. Once it is
// committed the copy of an earlier upgrade is removed; when it fails the new
// copy is, so a failed upgrade leaves every backup as it was, and the daily
// and time-stamped copies are never counted or pruned by it. Errors: the refusals above,
// "백업하지 못해 기록 파일을 새 형식으로 바꾸지 않았어요: {}", or
// "기록 파일 준비 실패: {}" with the database's text.
Status upgrade_file(sql::Db& db, const std::filesystem::path& data_dir, std::int64_t version);

}  // namespace pomi
