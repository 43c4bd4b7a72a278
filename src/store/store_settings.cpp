// Key/value settings. Readers fall back to the caller's default; a write that
// fails says why.
#include "store/file_in_use.h"
#include "store/sqlite.h"
#include "store/store.h"

namespace pomi {

// A failed prepare, bind or step, a missing row or an unreadable value all return the fallback, so
// a caller cannot tell an absent key from a read error.
std::string Store::setting(std::string_view key, std::string_view fallback) {
    auto st = db_->prepare("SELECT v FROM settings WHERE k=?1");
    if (!st || !st->bind(1, key)) return std::string(fallback);
    auto row = st->step();
    if (!row || !*row) return std::string(fallback);
    auto v = st->column_text(0);
    return v ? std::move(*v) : std::string(fallback);
}

Status Store::set_setting(std::string_view key, std::string_view value) {
    // One statement for new and existing keys: a second save of the same key replaces its value
    // instead of failing on the unique k.
    auto saved = db_->run("INSERT INTO settings(k, v) VALUES(?1, ?2) ON CONFLICT(k) DO UPDATE SET v=excluded.v",
                         {sql::text(std::string(key)), sql::text(std::string(value))});
    if (!saved) return fail(write_failure_text(*db_, "설정 저장 안 됨", saved.error().wrapped("설정을 저장하지 못했어요: ")));
    return ok();
}

// Without a saved row the built-in default is returned.
std::string Store::initial_password() { return setting("initial_password", kDefaultInitialPassword); }

std::string Store::master_initial_password() {
    return setting("master_initial_password", kDefaultMasterInitialPassword);
}

}  // namespace pomi
