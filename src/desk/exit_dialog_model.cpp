/*
 * Works out, once per frame, what the exit dialog shows and whether it may be confirmed.
 * begin_exit_frame runs first: in Exit it may overwrite the time text with the clock, then derives
 * the exit stamp, the pricing policy, the minutes, the fee and any ledger amount. The rows then
 * edit the dialog, and exit_problem judges the edited state against the stamp from the frame's
 * start. press_quick_time and choose_fee_store only change dialog fields, which the next frame's
 * begin_exit_frame reads.
 */
#include "desk/exit_dialog_model.h"

#include "app/app.h"
#include "desk/ledger_amount.h"
#include "desk/reason_dialog_model.h"
#include "core/src/typed_limits.h"
#include "app/time_input.h"
#include "core/src/clock.h"
#include "core/src/text.h"
#include "core/src/time_stamp.h"

namespace pomi {

namespace {

// The refusal of a ledger amount above the bound, or nothing.
std::optional<std::string> ledger_problem(const ExitDialog& dialog) {
    // Only a correction has a ledger amount; empty or unparseable text yields no refusal here, so
    // only a parsed amount reaches the bound check.
    if (dialog.mode != ExitMode::Correction) return std::nullopt;
    const std::optional<std::int64_t> amount = parse_ledger_amount(dialog.ledger_amount_text);
    return amount ? typed_won_problem("보안실 장부 금액", *amount) : std::nullopt;
}

}  // namespace

ExitFrame begin_exit_frame(const App& app, ExitDialog& dialog) {
    // Only Exit follows the clock; Resettle and Correction keep whatever time text they hold.
    if (dialog.mode == ExitMode::Exit && dialog.follow_clock) dialog.exit_time_text = time_minutes_ago(0);

    ExitFrame frame;
    frame.exit_stamp = parse_hhmm(dialog.park.biz_in, dialog.exit_time_text);
    // The chosen fee store's policy is used if it is listed; otherwise the first listed store's
    // policy is used, and has_policy stays false only when the list is empty.
    if (std::optional<StoreRow> row = app.listed_store(dialog.fee_store_id)) {
        frame.policy = std::move(row->policy);
        frame.has_policy = true;
    } else if (!app.lists.stores.empty()) {
        frame.policy = app.lists.stores.front().policy;
        frame.has_policy = true;
    }
    // Without a valid stamp, minutes stay 0, so the fee is computed for a zero-minute stay.
    if (frame.exit_stamp) frame.minutes = minutes_between(dialog.park.in_at, *frame.exit_stamp);
    // Without any store the stay is priced at nothing; saving then reports that the store is missing.
    frame.fee = compute_fee(frame.policy, frame.minutes, dialog.discounts);
    // An amount above the bound is never shown as the one to collect: the dialog refuses it.
    if (dialog.mode == ExitMode::Correction && !ledger_problem(dialog))
        frame.ledger_amount = parse_ledger_amount(dialog.ledger_amount_text);
    return frame;
}

bool settle_reason_needed(const ExitDialog& dialog) {
    // Correction leaves the switch and returns false, as does any value outside the three modes.
    switch (dialog.mode) {
        case ExitMode::Exit: return !dialog.follow_clock;
        case ExitMode::Resettle: return true;
        case ExitMode::Correction: break;
    }
    return false;
}

// The checks run in a fixed order and the first failure wins: a bad time together with a missing
// reason reports Time.
ExitProblem exit_problem(const ExitDialog& dialog, const std::optional<std::string>& exit_stamp) {
    // Both are "YYYY-MM-DD HH:MM:SS": the text order is the time order.
    if (!exit_stamp || *exit_stamp < dialog.park.in_at) return ExitProblem::Time;
    // Trimming makes a reason of only spaces count as missing.
    if (settle_reason_needed(dialog) && trim(dialog.settle_reason).empty()) return ExitProblem::Reason;
    if (reason_problem(dialog.settle_reason)) return ExitProblem::ReasonText;
    if (dialog.full_applied && dialog.full_reason.empty()) return ExitProblem::FullReason;
    if (ledger_problem(dialog)) return ExitProblem::Amount;
    return ExitProblem::None;
}

std::string exit_problem_text(ExitProblem problem, const ExitDialog& dialog) {
    switch (problem) {
        case ExitProblem::ReasonText: return reason_problem(dialog.settle_reason).value_or("");
        case ExitProblem::Amount: return ledger_problem(dialog).value_or("");
        // Problems whose text does not depend on the dialog use the fixed-text overload.
        default: return exit_problem_text(problem);
    }
}

const char* exit_problem_text(ExitProblem problem) {
    switch (problem) {
        case ExitProblem::Time: return "출차 시각을 확인하세요(입차보다 앞이거나 형식이 틀림)";
        case ExitProblem::Reason: return "시각을 바꿨거나 다시 정산할 땐 사유를 골라 주세요";
        case ExitProblem::FullReason: return "전액 할인 사유를 골라 주세요";
        case ExitProblem::ReasonText:  // their texts depend on the dialog
        case ExitProblem::Amount:
        case ExitProblem::None: break;
    }
    // None, ReasonText and Amount all get an empty string from this overload.
    return "";
}

std::string time_minutes_ago(int minutes_ago) {
    // Minutes are widened to 64 bits before the multiply. At 00:10 local, 30 minutes ago gives
    // "2340".
    return format_local(clock::wall_seconds() - static_cast<std::int64_t>(minutes_ago) * 60, "%H%M");
}

void press_quick_time(ExitDialog& dialog, int minutes_ago) {
    dialog.exit_time_text = time_minutes_ago(minutes_ago);
    // Any nonzero button stops following the clock, which in Exit makes a settle reason required.
    dialog.follow_clock = minutes_ago == 0;
}

void choose_fee_store(ExitDialog& dialog, std::int64_t store_id) {
    // Pressing the chip of the store already chosen keeps the discounts.
    if (store_id == dialog.fee_store_id) return;
    dialog.fee_store_id = store_id;
    dialog.discounts.clear();
}

}  // namespace pomi
