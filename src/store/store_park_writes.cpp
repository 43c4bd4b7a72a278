// Writes of one car's record: each runs its UPDATE or INSERT and its audit
// rows in one transaction, so a record never exists without its audit rows
// and a failure leaves nothing half-written.
#include <algorithm>

#include "core/src/clock.h"
#include "core/src/saturating.h"
#include "core/src/text.h"
#include "core/src/typed_limits.h"
#include "store/file_in_use.h"
#include "store/policy_text.h"
#include "store/sqlite.h"
#include "store/store.h"

namespace pomi {
namespace {

// The date part of a stamp; empty when the stamp is shorter than 10 characters.
std::string date_part(std::string_view stamp) {
    // A 16-character stamp gives its first 10 characters; a 9-character stamp gives an empty
    // string, which is then stored as the business date.
    return char_count(stamp) < 10 ? std::string() : first_chars(stamp, 10);
}

// Two discounts, one of 30 minutes and one full, give "<name> 30분, <name>(전액)"; an empty list
// gives an empty string.
std::string discount_list_text(const std::vector<AppliedDiscount>& discounts) {
    std::string out;
    for (std::size_t i = 0; i < discounts.size(); ++i) {
        if (i > 0) out += ", ";
        const AppliedDiscount& d = discounts[i];
        out += d.full ? d.name + "(전액)" : d.name + " " + std::to_string(d.minutes) + "분";
    }
    return out;
}

// Whether `d` is one sheet of a kind of `policy` with fixed minutes, exactly
// as the kind gives it, rather than minutes someone typed.
bool is_stored_sheet(const FeePolicy& policy, const AppliedDiscount& d) {
    // A full discount never counts as a stored sheet; the minutes must match too, so a kind that
    // gives 30 minutes but arrives with 45 is checked as typed minutes.
    return !d.full && std::any_of(policy.discounts.begin(), policy.discounts.end(), [&](const DiscountKind& k) {
        return k.mode == DiscountMode::Minutes && k.name == d.name && k.minutes == d.minutes;
    });
}

// The record's state before a settlement, as the audit row quotes it.
std::string settle_before_text(const Park& park) {
    // An Out record is quoted with the store and the fee it was charged, so a settlement over a
    // settlement shows what it replaced; any other status shows only its label.
    if (park.status == ParkStatus::Out) return park.store_name + " · " + std::to_string(park.fee_after) + "원";
    return park_status_label(park.status);
}

}  // namespace

Result<std::int64_t> Store::insert_entry(std::string_view last4, std::string_view typed_plate,
                                         const StoreRow& store, std::string_view loc_short,
                                         std::string_view in_at, std::optional<bool> typed_time) {
    // A plate typed as blanks counts as no plate, and the record then carries the four digits as
    // its plate.
    std::string plate = trim(typed_plate);
    if (plate.empty()) plate = std::string(last4);
    const std::string biz_in = date_part(in_at);
    const std::string now = now_text();

    // The record and its audit row commit together; the rowid is read inside the transaction,
    // before any other insert on this connection can replace it.
    auto saved = sql::in_transaction(*db_, [&]() -> Result<std::int64_t> {
        auto st = db_->run_cached(
            "INSERT INTO parks(last4, plate, status, store_id_in, store_id, store_name, loc_short, in_at, biz_in, "
            "created_at) VALUES(?1,?2,'in',?3,?3,?4,?5,?6,?7,?8)",
            {sql::text(std::string(last4)), sql::text(plate), sql::integer(store.id), sql::text(store.policy.name),
             sql::text(std::string(loc_short)), sql::text(std::string(in_at)), sql::text(biz_in), sql::text(now)});
        if (!st) return fail(std::move(st.error()));
        const std::int64_t id = db_->last_insert_rowid();
        // A caller's answer wins; otherwise the time counts as typed unless its first 16
        // characters equal those of now, so a stamp within the current minute is taken as the
        // clock's.
        const bool typed = typed_time ? *typed_time
                                      : char_count(in_at) < 16 || first_chars(in_at, 16) != first_chars(now, 16);
        const std::string after = plate + " · " + store.policy.name + " · " + std::string(loc_short) + " · " +
                                  std::string(in_at);
        if (auto a = write_audit(kWhoDesk, audit_word(AuditKind::Entry), id, "", after, typed ? "입차 시각 직접 지정" : ""); !a)
            return fail(std::move(a.error()));
        return id;
    });
    // The caller gets a "file in use" wording when another program holds the lock, with the inner
    // error under it.
    if (!saved) return fail(write_failure_text(*db_, "입차 안 됨", saved.error().wrapped("입차 저장 실패: ")));
    return saved;
}

Result<FeeResult> Store::settle_exit(const Park& park, const ExitRequest& req, std::string_view what) {
    // What the exit dialog refuses is refused here too, whoever asks.
    if (req.amount)
        if (std::optional<std::string> problem = typed_won_problem("금액", *req.amount))
            return refuse("출차 저장 실패: " + *problem);
    // A sheet of a stored kind counts as the kind says, however many minutes
    // it gives (a kind from a file older than the bounds): the fee rule
    // saturates, and the car can always leave.
    for (const AppliedDiscount& d : req.discounts)
        if (!is_stored_sheet(req.store.policy, d))
            if (std::optional<std::string> problem = typed_minutes_problem(d.name, d.minutes))
                return refuse("출차 저장 실패: " + *problem);
    const StoreRow& exit_store = req.store;
    // The fee is always computed with the exit store's policy, not the entry store's.
    FeeResult fee = compute_fee(exit_store.policy, minutes_between(park.in_at, req.out_at), req.discounts);
    // A typed amount replaces the charged fee and the discount becomes the difference: fee_before
    // 5000 with 3000 typed gives discount_amt 2000; 7000 typed gives -2000, clamped to 0; a
    // negative amount is charged as 0.
    if (req.amount) {
        fee.fee_after = *req.amount < 0 ? 0 : *req.amount;
        const std::int64_t diff = saturating_sub(fee.fee_before, fee.fee_after);
        fee.discount_amt = diff < 0 ? 0 : diff;
    }
    bool full = false;
    // One full sheet is enough to mark the whole settlement as a full discount.
    for (const AppliedDiscount& d : req.discounts) full = full || d.full;
    // Once corrected, a record stays corrected; a handover also marks it.
    const bool corrected = park.status == ParkStatus::Handover || park.corrected;
    // Only an exit at the entry store, at the clock's time and at the computed fee counts as
    // plain; anything else marks the record edited, and a record once edited stays so.
    const bool plain_exit =
        audit_kind(what) == AuditKind::Exit && exit_store.id == park.store_id && !req.out_manual && !req.amount.has_value();
    const bool edited = park.edited || !plain_exit;
    const std::string now = now_text();

    auto saved = sql::in_transaction(*db_, [&]() -> Status {
        auto st = db_->run_cached(
            "UPDATE parks SET status='out', store_id=?1, store_name=?2, out_at=?3, out_manual=?4, biz_out=?5, "
            "park_min=?6, fee_base=?7, fee_extra=?8,\n"
            "             fee_before=?9, discount_min=?10, discount_amt=?11, full_discount=?12, full_reason=?13, "
            "fee_after=?14, discounts=?15, policy_json=?16,\n"
            "             edited=?17, corrected=?18, closed_at=?19 WHERE id=?20",
            {sql::integer(exit_store.id), sql::text(exit_store.policy.name), sql::text(req.out_at),
             sql::flag(req.out_manual), sql::text(park.biz_in), sql::integer(fee.park_min),
             sql::integer(fee.fee_base), sql::integer(fee.fee_extra), sql::integer(fee.fee_before),
             sql::integer(fee.discount_min), sql::integer(fee.discount_amt), sql::flag(full),
             sql::text(req.full_reason), sql::integer(fee.fee_after), sql::text(applied_discounts_json(req.discounts)),
             sql::text(policy_json(exit_store.policy)), sql::flag(edited), sql::flag(corrected), sql::text(now),
             sql::integer(park.id)});
        // A failed update ends the transaction before any audit row is written, so nothing of the
        // settlement remains.
        if (!st) return st;

        const std::string after = exit_store.policy.name + " · " + std::to_string(fee.park_min) + "분 · " +
                                  std::to_string(fee.fee_before) + "원 → " + std::to_string(fee.fee_after) +
                                  "원 · 할인[" + discount_list_text(req.discounts) + "]";
        // The main audit row quotes the state before this settlement, not the entry.
        if (auto a = write_audit(kWhoDesk, what, park.id, settle_before_text(park), after, req.reason); !a) return a;
        // A store change is logged only when a parked car leaves; a re-settlement of an Out record
        // under another store shows that change in the main row's before text.
        if (park.status == ParkStatus::In && exit_store.id != park.store_id) {
            auto a = write_audit(kWhoDesk, "출차 때 매장 변경", park.id, park.store_name, exit_store.policy.name, "");
            if (!a) return a;
        }
        if (req.out_manual) {
            // The audit row quotes the current time as the time replaced by the typed one.
            if (auto a = write_audit(kWhoDesk, "출차 시각 지정", park.id, now, req.out_at, req.reason); !a) return a;
        }
        if (full) {
            // The full discount is logged as fee_before going to 0, even when a typed amount set
            // fee_after otherwise.
            auto a = write_audit(kWhoDesk, audit_word(AuditKind::FullDiscount), park.id, std::to_string(fee.fee_before), "0", req.full_reason);
            if (!a) return a;
        }
        return ok();
    });
    if (!saved)
        return fail(write_failure_text(*db_, std::string(what) + " 안 됨", saved.error().wrapped("출차 저장 실패: ")));
    // The returned fee carries any typed amount, so the caller shows what was stored.
    return fee;
}

Status Store::void_entry(const Park& park, std::string_view memo) {
    // with_file_in_use_text rewords a lock failure of the transaction; any other result passes
    // through.
    return with_file_in_use_text(*db_, "입차 취소 안 됨", sql::in_transaction(*db_, [&]() -> Status {
        auto st = db_->run("UPDATE parks SET status='void', memo=?1, edited=1, closed_at=?2 WHERE id=?3",
                          {sql::text(std::string(memo)), sql::text(now_text()), sql::integer(park.id)});
        if (!st) return st;
        // The audit quotes the status the record had before, so voiding an Out record records that
        // it was out.
        return write_audit(kWhoDesk, "입차 취소", park.id, park_status_label(park.status), "입차 취소", memo);
    }));
}

Status Store::revert_to_parked(const Park& park, std::string_view reason) {
    // Undoing a void and undoing an exit are logged under different words; any status other than
    // Void counts as an exit being undone.
    const std::string_view what = audit_word(park.status == ParkStatus::Void ? AuditKind::VoidUndone : AuditKind::ExitUndone);
    return with_file_in_use_text(*db_, std::string(what) + " 안 됨", sql::in_transaction(*db_, [&]() -> Status {
        // Every settlement field goes back to its entry value, but store_id and store_name keep
        // what the settlement set, and the record is marked edited.
        auto st = db_->run(
            "UPDATE parks SET status='in', out_at=NULL, out_manual=0, biz_out=NULL, park_min=0, fee_base=0, "
            "fee_extra=0, fee_before=0, discount_min=0,\n"
            "             discount_amt=0, full_discount=0, full_reason='', fee_after=0, discounts='[]', edited=1, "
            "closed_at=NULL WHERE id=?1",
            {sql::integer(park.id)});
        if (!st) return st;
        // The fee quoted is the one charged before the undo, which the update has already cleared.
        const std::string before =
            std::string(park_status_label(park.status)) + " · " + std::to_string(park.fee_after) + "원";
        return write_audit(kWhoDesk, what, park.id, before, "주차 중", reason);
    }));
}

Status Store::set_in_at(const Park& park, std::string_view in_at, std::string_view reason) {
    return with_file_in_use_text(*db_, "입차 시각 고침 안 됨", sql::in_transaction(*db_, [&]() -> Status {
        // biz_in is recomputed from the new time so the record stays in the right business day;
        // park_min and fees are left as they are.
        auto st = db_->run("UPDATE parks SET in_at=?1, biz_in=?2, edited=1 WHERE id=?3",
                          {sql::text(std::string(in_at)), sql::text(date_part(in_at)), sql::integer(park.id)});
        if (!st) return st;
        return write_audit(kWhoDesk, "입차 시각 고침", park.id, park.in_at, in_at, reason);
    }));
}

Status Store::set_park_store(const Park& park, const StoreRow& store, std::string_view reason) {
    return with_file_in_use_text(*db_, "매장 변경 안 됨", sql::in_transaction(*db_, [&]() -> Status {
        // Only the current store changes; store_id_in keeps the store the car entered under.
        auto st = db_->run("UPDATE parks SET store_id=?1, store_name=?2, edited=1 WHERE id=?3",
                          {sql::integer(store.id), sql::text(store.policy.name), sql::integer(park.id)});
        if (!st) return st;
        return write_audit(kWhoDesk, "매장 변경", park.id, park.store_name, store.policy.name, reason);
    }));
}

Status Store::set_location(const Park& park, std::string_view loc_short) {
    // Unlike the other corrections, a location change does not mark the record edited, and its
    // audit row carries no reason.
    return with_file_in_use_text(*db_, "위치 변경 안 됨", sql::in_transaction(*db_, [&]() -> Status {
        auto st = db_->run("UPDATE parks SET loc_short=?1 WHERE id=?2",
                          {sql::text(std::string(loc_short)), sql::integer(park.id)});
        if (!st) return st;
        return write_audit(kWhoDesk, "위치 변경", park.id, park.loc_short, loc_short, "");
    }));
}

}  // namespace pomi
