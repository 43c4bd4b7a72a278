#pragma once
// The record-history dialog: one car's current record, the lines of its audit
// trail, and the corrections its status allows.
#include "app/dialog.h"
#include "app/dialog_context.h"

namespace pomi {

void show_record_detail_dialog(RecordDetailDialog& dialog, DialogContext& ctx);

}  // namespace pomi
