#pragma once
// The reason dialog: every correction of a record is made with a reason
// (picked as a chip or typed), and an entry-time fix also with the new time.
#include "app/dialog.h"
#include "app/dialog_context.h"

namespace pomi {

// The body inside the modal frame. It reads no keys of its own: Enter does
// not confirm, Escape closes it through the modal layer.
void show_reason_dialog(ReasonDialog& dialog, DialogContext& ctx);

}  // namespace pomi
