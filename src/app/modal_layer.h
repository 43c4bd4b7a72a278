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

}  // namespace pomi
