/*
 * Builds the record-history dialog from the record and its history in the store, or nothing for an
 * unknown id.
 */
#include "app/record_detail.h"

#include <utility>

#include "app/app.h"

namespace pomi {

std::optional<Dialog> load_record_detail(App& app, std::int64_t park_id) {
    std::optional<Park> park = app.store.park_by_id(park_id);
    if (!park) return std::nullopt;
    return RecordDetailDialog{std::move(*park), app.store.park_history(park_id)};
}

}  // namespace pomi
