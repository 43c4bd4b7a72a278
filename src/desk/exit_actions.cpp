#include "desk/exit_actions.h"

#include <optional>
#include <string>
#include <utility>

#include "app/app.h"
#include "desk/exit_dialog_model.h"
#include "desk/ledger_amount.h"
#include "desk/reason_dialog_model.h"
#include "desk/record_change.h"
#include "app/time_input.h"
#include "core/src/text.h"
#include "printout/car_layouts.h"
#include "printout/number_text.h"

namespace pomi {
namespace {

// "HH:MM" of a stamp "YYYY-MM-DD HH:MM:SS"; empty when it is shorter than 16 characters.
std::string hour_minute(std::string_view stamp) {
    return char_count(stamp) < 16 ? std::string() : char_slice(stamp, 11, 16);
}

// Whether the full discount given for `reason` is among the applied discounts.
bool reason_entry_applied(const std::vector<AppliedDiscount>& discounts, const std::string& reason) {
    if (reason.empty()) return false;
    const std::string name = full_discount_entry_name(reason);
    for (const AppliedDiscount& d : discounts)
        if (d.full && d.name == name) return true;
    return false;
}

ExitRequest build_request(const ExitDialog& dialog, StoreRow fee_store, std::string out_at) {
    ExitRequest req;
    req.out_at = std::move(out_at);
    req.discounts = dialog.discounts;
    // A reason chosen before the discounts were cleared or the store changed
    // belongs to no applied discount any more and is not saved, also when a
    // store's own full discount was pressed afterwards.
    req.full_reason =
        reason_entry_applied(dialog.discounts, dialog.full_reason) ? dialog.full_reason : std::string();
    req.store = std::move(fee_store);
    switch (dialog.mode) {
        case ExitMode::Exit:
            req.reason = dialog.settle_reason;
            req.out_manual = !dialog.follow_clock;
            break;
        case ExitMode::Resettle:
            req.reason = dialog.settle_reason;
            req.out_manual = true;
            break;
        case ExitMode::Correction:
            req.amount = parse_ledger_amount(dialog.ledger_amount_text);
            req.reason = req.amount ? "보안실 장부 금액" : "보안실 장부";
            req.out_manual = true;
            break;
    }
    return req;
}

}  // namespace

std::string full_discount_entry_name(const std::string& reason) {
    return std::string(kFullDiscountName) + "(" + reason + ")";
}

std::string settle_word(ExitMode mode) {
    switch (mode) {
        case ExitMode::Resettle: return std::string(audit_word(AuditKind::Resettle));
        case ExitMode::Correction: return std::string(audit_word(AuditKind::ClosingCorrection));
        case ExitMode::Exit: break;
    }
    return std::string(audit_word(AuditKind::Exit));
}

void settle_exit(App& app, bool print_receipt) {
    std::optional<Dialog> taken = std::exchange(app.ui.dialog, std::nullopt);
    if (!taken) return;
    ExitDialog* dialog = std::get_if<ExitDialog>(&*taken);
    if (!dialog) return;  // another kind of dialog: it stays closed

    std::optional<StoreRow> fee_store = app.store_by_id(dialog->fee_store_id);
    if (!fee_store) {
        // Nothing can be priced; keep what was typed so another store can be chosen.
        app.ui.dialog = std::move(taken);
        app.show_error(kFeeStoreMissing);
        return;
    }
    std::optional<std::string> out_at = parse_hhmm(dialog->park.biz_in, dialog->exit_time_text);
    // The same rules as the dialog's buttons: an exit before the entry, a
    // missing reason or a full discount without its reason is never saved.
    if (const ExitProblem problem = exit_problem(*dialog, out_at); problem != ExitProblem::None) {
        std::string text = exit_problem_text(problem, *dialog);  // before the dialog moves back
        app.ui.dialog = std::move(taken);
        app.show_error(std::move(text));
        return;
    }

    const std::string what = settle_word(dialog->mode);
    const ExitRequest request = build_request(*dialog, std::move(*fee_store), std::move(*out_at));
    Result<FeeResult> saved = app.store.settle_exit(dialog->park, request, what);
    if (!saved) {
        app.ui.dialog = std::move(taken);
        app.show_error(saved.error().text());
        return;
    }

    const Park& car = dialog->park;
    // fee_after is the amount as stored: a typed ledger amount below zero is kept as 0.
    finish_record_change(app, car.last4 + " " + what + " · 티켓 " + std::to_string(car.id) + " · " +
                                  money_text(saved->fee_after) + "원");

    if (!print_receipt) return;
    std::optional<Park> stored = app.store.park_by_id(car.id);
    if (!stored) return;
    app.queue_print(layout_receipt(*stored, app.shop_texts(), false),
                    "영수증 뽑음 · 티켓 " + std::to_string(car.id),
                    printed_car(car) + " " + with_particle(what, Particle::Topic) + " 저장했어요. 영수증 인쇄 실패: ");
}

void ask_store_change(App& app) {
    if (!app.ui.dialog) return;
    const ExitDialog* dialog = std::get_if<ExitDialog>(&*app.ui.dialog);
    if (!dialog) return;
    app.actions.push_back(Action::OpenReason{
        kStoreChangeTitle,
        {kStoreChangeReasons[0], kStoreChangeReasons[1]},
        ReasonKind::ChangeStore{dialog->park.id, dialog->fee_store_id},
    });
}

void set_location(App& app, const std::string& short_name, std::int64_t park_id) {
    if (std::optional<Park> car = app.store.park_by_id(park_id)) {
        if (Status st = app.store.set_location(*car, short_name); !st) app.show_error(st.error().text());
    }
    app.refresh_lists();

    if (!app.ui.dialog) return;
    ExitDialog* dialog = std::get_if<ExitDialog>(&*app.ui.dialog);
    if (!dialog) return;
    dialog->location_open = false;
    if (std::optional<Park> again = app.store.park_by_id(dialog->park.id)) dialog->park = std::move(*again);
}

void open_reason(App& app, const Action::OpenReason& request) {
    std::string time_text;
    if (const auto* fix = request.kind.get<ReasonKind::FixEntryTime>()) {
        if (std::optional<Park> car = app.store.park_by_id(fix->park_id)) {
            for (const char c : hour_minute(car->in_at))
                if (c != ':') time_text.push_back(c);
        }
    }
    app.ui.dialog = ReasonDialog{request.title, request.reasons, "", std::move(time_text), request.kind};
}

void confirm_reason(App& app, const Action::ConfirmReason& confirmed) {
    if (!confirmed.kind) return;  // the reason dialog's own placeholder; never carried out
    const ReasonKind& kind = *confirmed.kind;
    const std::string& reason = confirmed.reason;
    // The reason dialog that asked stays open until the change is saved: a
    // refusal leaves it with what was typed.
    std::optional<Dialog> asking;
    if (app.ui.dialog && std::holds_alternative<ReasonDialog>(*app.ui.dialog))
        asking = std::exchange(app.ui.dialog, std::nullopt);
    const auto refuse = [&](std::string text) {
        if (asking && !app.ui.dialog) app.ui.dialog = std::move(asking);
        app.show_error(std::move(text));
    };
    if (const std::optional<std::string> problem = reason_problem(reason)) {
        refuse(*problem);
        return;
    }

    std::optional<Park> car = app.store.park_by_id(kind.park_id());
    if (!car) {
        refuse("기록이 없어요");
        return;
    }
    const std::string ticket = std::to_string(car->id);

    Status done = ok();
    std::string message;
    if (kind.get<ReasonKind::VoidEntry>()) {
        done = app.store.void_entry(*car, reason);
        message = "입차 취소 · 티켓 " + ticket;
    } else if (kind.get<ReasonKind::BackToParked>()) {
        done = app.store.revert_to_parked(*car, reason);
        message = "다시 주차 중 · 티켓 " + ticket;
    } else if (const auto* fix = kind.get<ReasonKind::FixEntryTime>()) {
        std::optional<std::string> in_at = parse_hhmm(car->biz_in, fix->new_time);
        if (!in_at) {
            refuse("새 입차 시각은 숫자 4개(예 0930)");
            return;
        }
        done = app.store.set_in_at(*car, *in_at, reason);
        message = "입차 시각 " + hour_minute(car->in_at) + " → " + hour_minute(*in_at);
    } else if (const auto* change = kind.get<ReasonKind::ChangeStore>()) {
        std::optional<StoreRow> row = app.store_by_id(change->store_id);
        if (!row) {
            refuse("기록이 없어요");
            return;
        }
        done = app.store.set_park_store(*car, *row, reason);
        message = "매장 변경 · " + car->store_name + " → " + row->policy.name;
    }

    if (!done) {
        refuse(done.error().text());
        return;
    }
    finish_record_change(app, std::move(message));
}

}  // namespace pomi
