#pragma once
// The dialog dispatcher: draws the body of the open dialog by its kind,
// inside the modal layer's frame (content 720 points wide).
#include "app/dialog.h"
#include "desk/dialog_context.h"

namespace pomi {

// May change the dialog's content, clear `ctx.keep_open` and push actions.
void show_dialog(Dialog& dialog, DialogContext& ctx);

}  // namespace pomi
