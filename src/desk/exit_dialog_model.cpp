#include "desk/exit_dialog_model.h"

#include "app/app.h"
#include "desk/ledger_amount.h"
#include "app/time_input.h"
#include "core/src/clock.h"
#include "core/src/text.h"
#include "core/src/time_stamp.h"

namespace pomi {

ExitFrame begin_exit_frame(App& app, ExitDialog& dialog) {
    if (dialog.mode == ExitMode::Exit && dialog.follow_clock) dialog.exit_time_text = time_minutes_ago(0);

    ExitFrame frame;
    frame.exit_stamp = parse_hhmm(dialog.park.biz_in, dialog.exit_time_text);
    if (std::optional<StoreRow> row = app.listed_store(dialog.fee_store_id)) {
        frame.policy = std::move(row->policy);
        frame.has_policy = true;
    } else if (!app.lists.stores.empty()) {
        frame.policy = app.lists.stores.front().policy;
        frame.has_policy = true;
    }
    if (frame.exit_stamp) frame.minutes = minutes_between(dialog.park.in_at, *frame.exit_stamp);
    // Without any store the stay is priced at nothing; saving then reports that the store is missing.
    frame.fee = compute_fee(frame.policy, frame.minutes, dialog.discounts);
    if (dialog.mode == ExitMode::Correction) frame.ledger_amount = parse_ledger_amount(dialog.ledger_amount_text);
    return frame;
}

bool settle_reason_needed(const ExitDialog& dialog) {
    switch (dialog.mode) {
        case ExitMode::Exit: return !dialog.follow_clock;
        case ExitMode::Resettle: return true;
        case ExitMode::Correction: break;
    }
    return false;
}

ExitProblem exit_problem(const ExitDialog& dialog, const std::optional<std::string>& exit_stamp) {
    // Both are "YYYY-MM-DD HH:MM:SS": the text order is the time order.
    if (!exit_stamp || *exit_stamp < dialog.park.in_at) return ExitProblem::Time;
    if (settle_reason_needed(dialog) && trim(dialog.settle_reason).empty()) return ExitProblem::Reason;
    if (dialog.full_applied && dialog.full_reason.empty()) return ExitProblem::FullReason;
    return ExitProblem::None;
}

const char* exit_problem_text(ExitProblem problem) {
    switch (problem) {
        case ExitProblem::Time: return "출차 시각을 확인하세요(입차보다 앞이거나 형식이 틀림)";
        case ExitProblem::Reason: return "시각을 바꿨거나 다시 정산할 땐 사유를 골라 주세요";
        case ExitProblem::FullReason: return "전액 할인 사유를 골라 주세요";
        case ExitProblem::None: break;
    }
    return "";
}

std::string time_minutes_ago(int minutes_ago) {
    return format_local(clock::wall_seconds() - static_cast<std::int64_t>(minutes_ago) * 60, "%H%M");
}

void press_quick_time(ExitDialog& dialog, int minutes_ago) {
    dialog.exit_time_text = time_minutes_ago(minutes_ago);
    dialog.follow_clock = minutes_ago == 0;
}

void choose_fee_store(ExitDialog& dialog, std::int64_t store_id) {
    if (store_id == dialog.fee_store_id) return;
    dialog.fee_store_id = store_id;
    dialog.discounts.clear();
}

}  // namespace pomi
