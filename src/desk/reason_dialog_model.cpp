/*
 * Checks what the reason dialog holds and turns a confirm press into a queued ConfirmReason action
 * that also closes the dialog.
 */
#include "desk/reason_dialog_model.h"

#include "app/app.h"
#include "core/src/text.h"
#include "core/src/typed_limits.h"

namespace pomi {

std::optional<std::string> reason_problem(std::string_view reason) {
    return typed_text_problem("사유", trim(reason), kMaxReasonChars);
}

bool reason_complete(const ReasonDialog& dialog) {
    // The reason is trimmed before it is judged, so spaces alone count as blank. For an entry-time
    // fix only the digits are counted: "09:30" passes with four, while "930" and "09301" do not.
    if (trim(dialog.reason_text).empty() || reason_problem(dialog.reason_text)) return false;
    if (dialog.kind.get<ReasonKind::FixEntryTime>()) return ascii_digits(dialog.time_text).size() == 4;
    return true;
}

void confirm_reason_dialog(ActionSink& actions, ReasonDialog& dialog, bool& keep_open) {
    if (!reason_complete(dialog)) return;
    keep_open = false;
    // The new time is written into the dialog's own kind before the action is queued.
    if (auto* fix = dialog.kind.get<ReasonKind::FixEntryTime>()) fix->new_time = dialog.time_text;
    actions.push(Action::ConfirmReason{trim(dialog.reason_text), std::nullopt});
}

}  // namespace pomi
