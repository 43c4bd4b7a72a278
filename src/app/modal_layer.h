#pragma once
// The modal dialog layer: the one open dialog drawn over every screen on a
// backdrop that takes every click, so nothing behind it reacts.
#include "app/dialog.h"

namespace pomi {

class App;

// The toolkit's backdrop colour behind a dialog, set in the update step before
// anything is drawn (the toolkit reads it when the frame is rendered).
void set_dialog_backdrop();

// Called once per frame after the screens and before the toast. Takes the
// open dialog out of the App, draws its body with the function registered for
// its kind (a kind without one is drawn empty), and puts it back only while it wants
// to stay open; Escape closes any dialog, also while a text field has the
// focus. Does nothing when no dialog is open.
void modal_dialog_layer(App& app);

// The end of a dialog's frame, after its body was drawn: a reason dialog's
// confirmation is completed with the dialog's own correction (and closes
// it); otherwise the dialog goes back into the App when `keep_open` is still
// set and no other dialog was placed meanwhile. True when it went back.
bool end_dialog_frame(App& app, Dialog dialog, bool keep_open);

// After the frame's actions: when the dialog drawn in this frame is gone with
// it (closed, or taken away by the save it asked for), a field of it that held
// the keyboard lets go, so that the keys typed after the one that closed it go
// to the screen under it from the next frame on. A dialog still open (kept,
// or opened again after a refusal) keeps its field's focus.
void let_go_of_gone_dialog(App& app);

}  // namespace pomi
