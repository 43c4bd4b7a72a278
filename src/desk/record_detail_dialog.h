#pragma once
// The record-history dialog: one car's current record, the lines of its audit
// trail, and the corrections its status allows.
#include <cstdint>
#include <optional>

#include "app/dialog.h"
#include "desk/dialog_context.h"

namespace pomi {

class App;

// The dialog of a record with its history, or nothing when there is no such record.
std::optional<Dialog> load_record_detail(App& app, std::int64_t park_id);

void show_record_detail_dialog(RecordDetailDialog& dialog, DialogContext& ctx);

}  // namespace pomi
