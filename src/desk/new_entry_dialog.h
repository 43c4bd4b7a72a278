#pragma once
// The new-entry dialog: a car that is not parked gets its store (cards or
// keys 1-4), an optional location, full plate and entry time, and is saved
// with the enter button or Enter.
#include "app/dialog.h"
#include "app/dialog_context.h"

namespace pomi {

// Shown in place of the store cards while no store takes entries.
inline constexpr const char* kNoStoreOpenText =
    "입차받는 매장이 없어요 — 관리자 › 매장·요금에서 매장을 보이게 해 주세요";

void show_new_entry_dialog(NewEntryDialog& dialog, DialogContext& ctx);

}  // namespace pomi
