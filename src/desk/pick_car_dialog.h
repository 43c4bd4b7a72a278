#pragma once
// The chooser among parked cars with the same four digits: one card per car,
// oldest entry first, picked by click or by the keys 1-9; and a new entry for
// another car with the same number.
#include "app/dialog.h"
#include "app/dialog_context.h"

namespace pomi {

void show_pick_car_dialog(PickCarDialog& dialog, DialogContext& ctx);

}  // namespace pomi
