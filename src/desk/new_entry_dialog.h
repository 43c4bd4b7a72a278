#pragma once
// The new-entry dialog: a car that is not parked gets its store (cards or
// keys 1-4), an optional location, full plate and entry time, and is saved
// with the enter button or Enter.
#include "app/dialog.h"
#include "app/dialog_context.h"

namespace pomi {

void show_new_entry_dialog(NewEntryDialog& dialog, DialogContext& ctx);

}  // namespace pomi
