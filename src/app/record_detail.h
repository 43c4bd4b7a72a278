#pragma once
// Opening the record-history dialog, which the desk (a car that is not
// parked) and the records (a search result) both open; its body is the desk's.
#include <cstdint>
#include <optional>

#include "app/dialog.h"

namespace pomi {

class App;

// The dialog of a record with its history, or nothing when there is no such record.
std::optional<Dialog> load_record_detail(App& app, std::int64_t park_id);

}  // namespace pomi
