#include "store/file_version.h"

#include <iterator>
#include <optional>
#include <system_error>

#include "store/backup.h"
#include "store/schema.h"

namespace pomi {
namespace {

// The upgrade steps: step N brings a file of version N-1 to version N. Step 1
// is the first format, so a file made before versions existed (version 0)
// gets any table or index it lacks and becomes version 1.
constexpr const char* kUpgradeSteps[] = {
    kSchemaBatch,
};

std::unexpected<Error> prepare_failure(const sql::Db& db, const Error& error) {
    return fail(open_failure_text(db, "기록 파일 준비 실패: ", error));
}

Result<std::int64_t> read_pragma(sql::Db& db, const char* pragma) {
    auto v = db.query_int(std::string("PRAGMA ") + pragma);
    if (!v) return fail(std::move(v.error()));
    return v->value_or(0);
}

// The start of the error of an upgrade whose copy could not be made.
constexpr std::string_view kNoUpgradeCopy = "백업하지 못해 기록 파일을 새 형식으로 바꾸지 않았어요: ";

Error foreign_file() { return Error(ErrorKind::ForeignFile, kForeignFileText); }

// The refusal of a version of our id that this program cannot read: one
// below 0 was never written by it, one above the newest is a newer format.
std::optional<Error> version_refusal(std::int64_t version) {
    if (version < 0) return foreign_file();
    if (version > current_file_version()) return Error(ErrorKind::NewerFile, newer_file_text(version));
    return std::nullopt;
}

}  // namespace

std::int64_t current_file_version() { return static_cast<std::int64_t>(std::size(kUpgradeSteps)); }

std::string newer_file_text(std::int64_t file_version) {
    return std::string(kNewerFileHead) + "(파일 형식 " + std::to_string(file_version) + "판, 이 프로그램은 " +
           std::to_string(current_file_version()) + "판까지 읽어요). 포미 주차를 새 판으로 업데이트한 뒤 다시 켜 주세요.";
}

Error open_failure_text(const sql::Db& db, std::string_view prefix, const Error& detail) {
    if (db.failed_on_lock()) return Error(ErrorKind::InUse, kFileInUseText);
    return detail.wrapped(prefix);
}

Result<std::int64_t> check_file_version(sql::Db& db) {
    auto app_id = read_pragma(db, "application_id");
    if (!app_id) return prepare_failure(db, app_id.error());
    auto version = read_pragma(db, "user_version");
    if (!version) return prepare_failure(db, version.error());
    // Files made before versions existed carry neither number.
    if (*app_id != kApplicationId && (*app_id != 0 || *version != 0)) return fail(foreign_file());
    if (auto refused = version_refusal(*version)) return fail(std::move(*refused));
    return version;
}

Status upgrade_file(sql::Db& db, const std::filesystem::path& data_dir, std::int64_t version) {
    if (version >= current_file_version()) return ok();
    // The write lock comes first: a file that cannot be written now (another
    // program holds it, or it is read-only) gets no copy, so the backups
    // stay exactly as they were.
    std::optional<std::filesystem::path> copy;
    // A refusal and a copy that could not be made are worded already; any
    // other failure is the database's and gets the text of a failed step.
    bool worded = false;
    auto upgraded = sql::in_transaction(db, [&]() -> Status {
        // Read again under the write lock: another program may have done it meanwhile.
        auto now = read_pragma(db, "user_version");
        if (!now) return fail(std::move(now.error()));
        if (auto refused = version_refusal(*now)) {
            worded = true;
            return fail(std::move(*refused));
        }
        if (*now == current_file_version()) return ok();

        auto tables = db.query_int("SELECT count(*) FROM sqlite_schema");
        if (!tables) return fail(std::move(tables.error()));
        if (tables->value_or(0) > 0) {
            auto made = backup_before_upgrade(data_dir);
            if (!made) {
                worded = true;
                return fail(made.error().wrapped(kNoUpgradeCopy));
            }
            copy = std::move(*made);
        }
        for (std::int64_t step = *now; step < current_file_version(); ++step)
            if (auto st = db.exec(kUpgradeSteps[step]); !st) return st;
        if (auto st = db.exec("PRAGMA application_id=" + std::to_string(kApplicationId)); !st) return st;
        return db.exec("PRAGMA user_version=" + std::to_string(current_file_version()));
    });
    if (!upgraded) {
        // The file is as it was, so is the backup folder.
        if (copy) {
            std::error_code ec;
            std::filesystem::remove(*copy, ec);
        }
        if (worded) return upgraded;
        return prepare_failure(db, upgraded.error());
    }
    // At most one such copy: the one of an earlier upgrade goes once this one is done.
    if (copy) remove_backups_except(copy->parent_path(), *copy);
    return upgraded;
}

}  // namespace pomi
