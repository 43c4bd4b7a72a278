#pragma once
// What the reason dialog's confirm button checks and does.
#include <optional>
#include <string>
#include <string_view>

#include "app/action_sink.h"
#include "app/dialog.h"

namespace pomi {

// The refusal of the typed reason (a character that cannot be kept, or longer
// than `kMaxReasonChars`), or nothing.
std::optional<std::string> reason_problem(std::string_view reason);

// A reason that is not blank and may be kept and, for an entry-time fix,
// exactly four digits among the typed time's characters.
bool reason_complete(const ReasonDialog& dialog);

// The confirm press on a complete dialog: closes it, puts the typed time into
// an entry-time fix and queues the trimmed reason with a kind still to be
// filled in from the open dialog. Does nothing when the dialog is not complete.
void confirm_reason_dialog(ActionSink& actions, ReasonDialog& dialog, bool& keep_open);

}  // namespace pomi
