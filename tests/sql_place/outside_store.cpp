// Code outside the store that reaches for its connection (not built: the test
// `connection_only_in_store` compiles it and it must fail on each line below).
#include "store/store.h"

namespace pomi {

void reach(Store& store, sql::Db& db) {
    (void)store.db();
    (void)(store.*&Store::db)();
    (void)db.raw();
}

}  // namespace pomi
