#pragma once
// The exit dialog: settles a parked car, settles a settled car again, or
// enters the security office's ledger amount for a handed-over car. Every
// frame it recomputes the exit time, the minutes and the fee, shows them, and
// offers its confirm buttons only while it is valid.
#include "app/dialog.h"
#include "app/dialog_context.h"

namespace pomi {

// The body inside the modal frame; changes only the dialog and the keep-open
// flag, and pushes its actions.
void show_exit_dialog(ExitDialog& dialog, DialogContext& ctx);

// The most height the body inside the modal frame may take in a window that
// high: the window less the frame's margin and padding.
float exit_dialog_content_height(float display_height);

}  // namespace pomi
