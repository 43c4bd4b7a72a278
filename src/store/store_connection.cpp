// Settings of the Store's own connection.
#include "store/sqlite.h"
#include "store/store.h"

namespace pomi {

// The connection sits behind a unique_ptr so the defaulted moves below carry it over whole; a
// moved-from Store holds no connection.
Store::Store(std::filesystem::path data_dir, sql::Db db)
    : data_dir_(std::move(data_dir)), db_(std::make_unique<sql::Db>(std::move(db))) {}

Store::Store(Store&&) noexcept = default;
Store& Store::operator=(Store&&) noexcept = default;
Store::~Store() = default;

void Store::release_cached_pages() { (void)db_->exec("PRAGMA shrink_memory"); }

void Store::relax_commit_sync() { (void)db_->exec("PRAGMA synchronous=NORMAL"); }

// Turns off SQLite's automatic checkpoints, so the log grows until checkpoint_log runs.
void Store::checkpoint_by_hand() { (void)db_->exec("PRAGMA wal_autocheckpoint=0"); }

void Store::checkpoint_log() { (void)db_->exec("PRAGMA wal_checkpoint(PASSIVE)"); }

}  // namespace pomi
