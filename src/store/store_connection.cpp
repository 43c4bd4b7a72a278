// Settings of the Store's own connection.
#include "store/store.h"

namespace pomi {

void Store::release_cached_pages() { (void)db_.exec("PRAGMA shrink_memory"); }

void Store::relax_commit_sync() { (void)db_.exec("PRAGMA synchronous=NORMAL"); }

}  // namespace pomi
