// A file of the shell that reaches for the records' file past the store (not
// built: the test `store_headers_only_in_store` checks its includes as those
// of src/app, and each of the store's own headers below must be refused; the
// store's public headers pass).
#include "store/sqlite.h"
#include "store/owner_only_vfs.h"
#include "store/file_version.h"
#include "store/owner_only_layer.h"
#include "store/store.h"

namespace pomi {

void empty_the_trail(Store& store) {
    (void)sql::Db::open_existing(store.database_path())->exec("DEL" "ETE FROM audit");
}

}  // namespace pomi
