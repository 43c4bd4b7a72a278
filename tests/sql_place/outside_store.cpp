// Code outside the store that reaches for its connection (not built: the test
// `connection_only_in_store` compiles it and it must fail on each line below).
#include "store/store.h"

namespace pomi {

void reach(Store& store) {
    (void)store.db();
    (void)(store.*&Store::db)();
    (void)sql::Db::open_existing(store.database_path());
}

}  // namespace pomi
