#pragma once
// What the reason dialog's confirm button checks and does.
#include "app/dialog.h"

namespace pomi {

class App;

// A reason that is not blank and, for an entry-time fix, exactly four digits
// among the typed time's characters.
bool reason_complete(const ReasonDialog& dialog);

// The confirm press on a complete dialog: closes it, puts the typed time into
// an entry-time fix and queues the trimmed reason with a kind still to be
// filled in from the open dialog. Does nothing when the dialog is not complete.
void confirm_reason_dialog(App& app, ReasonDialog& dialog, bool& keep_open);

}  // namespace pomi
