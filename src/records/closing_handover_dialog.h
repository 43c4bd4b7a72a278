#pragma once
// The security-office list: the cars handed over at a closing that still wait
// for their ledger amount, each with "입력", which opens its correction.
#include "app/dialog.h"

namespace pomi {

struct DialogContext;

void show_handover_dialog(HandoverDialog& dialog, DialogContext& ctx);

}  // namespace pomi
