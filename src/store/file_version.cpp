#include "store/file_version.h"

#include <iterator>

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

std::unexpected<std::string> prepare_failure(const sql::Db& db, const std::string& text) {
    return fail(open_failure_text(db, "기록 파일 준비 실패: ", text));
}

Result<std::int64_t> read_pragma(sql::Db& db, const char* pragma) {
    auto v = db.query_int(std::string("PRAGMA ") + pragma);
    if (!v) return fail(std::move(v.error()));
    return v->value_or(0);
}

}  // namespace

std::int64_t current_file_version() { return static_cast<std::int64_t>(std::size(kUpgradeSteps)); }

std::string newer_file_text(std::int64_t file_version) {
    return std::string(kNewerFileHead) + "(파일 형식 " + std::to_string(file_version) + "판, 이 프로그램은 " +
           std::to_string(current_file_version()) + "판까지 읽어요). 포미 주차를 새 판으로 업데이트한 뒤 다시 켜 주세요.";
}

bool is_sound_file_refusal(std::string_view error) {
    return error == kFileInUseText || error == kForeignFileText || error.starts_with(kNewerFileHead);
}

std::string open_failure_text(const sql::Db& db, std::string_view prefix, const std::string& detail) {
    if (db.failed_on_lock()) return kFileInUseText;
    return std::string(prefix) + detail;
}

Result<std::int64_t> check_file_version(sql::Db& db) {
    auto app_id = read_pragma(db, "application_id");
    if (!app_id) return prepare_failure(db, app_id.error());
    auto version = read_pragma(db, "user_version");
    if (!version) return prepare_failure(db, version.error());
    // Files made before versions existed carry neither number.
    if (*app_id != kApplicationId && (*app_id != 0 || *version != 0)) return fail(kForeignFileText);
    if (*version > current_file_version()) return fail(newer_file_text(*version));
    return version;
}

Status upgrade_file(sql::Db& db, const std::filesystem::path& data_dir, std::int64_t version) {
    if (version >= current_file_version()) return ok();
    auto tables = db.query_int("SELECT count(*) FROM sqlite_schema");
    if (!tables) return prepare_failure(db, tables.error());
    if (tables->value_or(0) > 0) {
        auto copy = backup_database(data_dir, "", true);
        if (!copy) return fail("백업하지 못해 기록 파일을 새 형식으로 바꾸지 않았어요: " + copy.error());
    }

    auto upgraded = sql::in_transaction(db, [&]() -> Status {
        // Read again under the write lock: another program may have done it meanwhile.
        auto now = read_pragma(db, "user_version");
        if (!now) return fail(std::move(now.error()));
        if (*now > current_file_version()) return fail(newer_file_text(*now));
        for (std::int64_t step = *now; step < current_file_version(); ++step)
            if (auto st = db.exec(kUpgradeSteps[step]); !st) return st;
        if (auto st = db.exec("PRAGMA application_id=" + std::to_string(kApplicationId)); !st) return st;
        return db.exec("PRAGMA user_version=" + std::to_string(current_file_version()));
    });
    if (!upgraded && !is_sound_file_refusal(upgraded.error())) return prepare_failure(db, upgraded.error());
    return upgraded;
}

}  // namespace pomi
