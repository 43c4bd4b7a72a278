/*
 * Points the App's dialog hooks at the desk's modal layer and record-history loader.
 */
#include "desk/desk_dialogs.h"

#include "app/app.h"
#include "desk/modal_layer.h"
#include "desk/record_detail_dialog.h"

namespace pomi {

void wire_desk_dialogs(ScreenHooks& hooks) {
    hooks.draw_dialog = modal_dialog_layer;
    hooks.open_record_detail = load_record_detail;
}

}  // namespace pomi
