#pragma once
// The day-closing confirmation: the cars it will hand to the security office,
// "취소", and the confirming button (also Enter while no field has the focus),
// which queues Action::CloseDay.
#include "app/dialog.h"

namespace pomi {

struct DialogContext;

void show_closing_confirm_dialog(CloseDayDialog& dialog, DialogContext& ctx);

}  // namespace pomi
