// Several settings saved together with their audit row.
#include "store/file_in_use.h"
#include "store/sqlite.h"
#include "store/store.h"

namespace pomi {

Status Store::save_settings(const std::vector<std::pair<std::string, std::string>>& values, std::string_view who,
                            std::string_view after) {
    // The values and their audit row share one transaction, so they are saved together or not at
    // all.
    return with_file_in_use_text(*db_, "설정 저장 안 됨", sql::in_transaction(*db_, [&]() -> Status {
        for (const auto& [key, value] : values) {
            auto st = db_->run("INSERT INTO settings(k, v) VALUES(?1, ?2) ON CONFLICT(k) DO UPDATE SET v=excluded.v",
                              {sql::text(key), sql::text(value)});
            // The first failing write returns at once; later keys are not tried and no audit row
            // is written.
            if (!st) return st;
        }
        return write_audit(who, "설정 변경", std::nullopt, "", after, "");
    }));
}

}  // namespace pomi
