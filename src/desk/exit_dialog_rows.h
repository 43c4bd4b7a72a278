#pragma once
// The editing rows of the exit dialog, in the order it draws them. Each
// changes only the dialog or pushes actions.
#include "app/dialog.h"
#include "app/dialog_context.h"
#include "desk/exit_dialog_model.h"

namespace pomi {

// The fee-store caption, one chip per active store and, in Exit, "매장만 바꾸기".
void fee_store_rows(ExitDialog& dialog, DialogContext& ctx);

// The discount chips of the fee store, the minutes box, "전액 할인" and "할인 지우기";
// under them the full-discount reasons while asked for, and the notice.
void discount_rows(ExitDialog& dialog, const ExitFrame& frame, DialogContext& ctx);

// "출차 시각" with its field, the quick times in Exit and the format hint.
void exit_time_row(ExitDialog& dialog, const ExitFrame& frame, DialogContext& ctx);

// The settle-reason chips and field (while a reason is needed).
void settle_reason_row(ExitDialog& dialog, DialogContext& ctx);

// The width of the settle-reason field: it shows the longest reason chip's text whole.
float settle_reason_field_width();
// "보안실 장부 금액" with its field (Correction).
void ledger_amount_row(ExitDialog& dialog, const ExitFrame& frame, DialogContext& ctx);

// The height the rows that are closed now would take once open (the
// full-discount reasons, the settle reason, the further actions and the
// location chips, as the mode offers them), for the dialog to keep their place.
float unopened_rows_height(const ExitDialog& dialog, const DialogContext& ctx);

// The further actions of "더 보기" and, below them, the location chips.
void more_action_rows(ExitDialog& dialog, DialogContext& ctx);

}  // namespace pomi
