// The data stamp: whether anything may have changed since the lists were read.
#include "store/sqlite.h"
#include "store/store.h"

namespace pomi {

std::optional<DataStamp> Store::data_stamp() {
    auto st = db_->cached("PRAGMA data_version");
    if (!st) return std::nullopt;
    auto row = st->step();
    if (!row || !*row) return std::nullopt;
    auto others = st->column_int(0);
    if (!others) return std::nullopt;
    return DataStamp{own_changes(), *others};
}

std::int64_t Store::own_changes() const { return db_->total_changes(); }

}  // namespace pomi
