// Settling, settling again, ledger corrections and the corrections confirmed
// with a reason, carried out on a real store.
#include "desk/exit_actions.h"
#include "desk/car_lines.h"
#include "desk/desk_state.h"

#include <gtest/gtest.h>

#include "desk/exit_dialog_model.h"
#include "desk/ledger_amount.h"
#include "core/src/time_stamp.h"
#include "tests/desk/desk_app_fixture.h"
#include "tests/support/store_access.h"

namespace pomi {
namespace {

using test::DeskAppTest;

// Each case pairs typed text with the amount expected back, and an empty optional means the text
// is refused. Commas are dropped wherever they sit ("1,2,3" gives 123), and spaces around the
// number are trimmed. A space inside the number, a lone sign, any other character, or one past
// INT64_MAX is refused.
TEST(LedgerAmount, ReadsCommasAndSignsAndRefusesEverythingElse) {
    const struct {
        const char* typed;
        std::optional<std::int64_t> amount;
    } cases[] = {
        {"12,000", 12000},   {"  12,000 ", 12000}, {"+7", 7},
        {"-500", -500},      {"1,2,3", 123},       {"9223372036854775807", INT64_MAX},
        {"12 000", {}},      {"-", {}},            {"", {}},
        {"abc", {}},         {"12원", {}},          {"9223372036854775808", {}},
    };
    // The typed text is streamed into the failure message so a failing case names itself.
    for (const auto& c : cases) EXPECT_EQ(parse_ledger_amount(c.typed), c.amount) << c.typed;
}

class ExitActionsTest : public DeskAppTest {
protected:
    // Rows come back in the order they were written: the tests read the entry at index 0, the exit
    // at index 1, and take back() as the latest write.
    std::vector<ParkHistoryRow> history(const Park& car) { return store().park_history(car.id); }
    // Returns the first history row whose what equals the given word, or nullopt when the car has
    // none, so callers can check both that a row exists and that it is absent.
    std::optional<ParkHistoryRow> audit_row(const Park& car, const std::string& what) {
        for (const ParkHistoryRow& row : history(car))
            if (row.what == what) return row;
        return std::nullopt;
    }
    // Installs a trigger that aborts every UPDATE on parks with its message, so any store write
    // that touches a park fails. The trigger stays until dropped, and creating it twice would fail
    // the ASSERT.
    void block_park_updates() {
        ASSERT_TRUE(test::store_db(store()).exec("CREATE TRIGGER no_update BEFORE UPDATE ON parks "
                                      "BEGIN SELECT RAISE(ABORT, '디스크 막힘'); END"));
    }
};

// The history of a record as written by the store reads without empty parts,
// raw lists or amounts without commas; the rows keep what was written.
TEST_F(ExitActionsTest, HistoryOfASettledRecordReadsCleanly) {
    // The clock is set before parking so the entry row is written at 09:00 and the 64-minute stay
    // below is exact.
    set_now("2026-12-11 09:00:00");
    const Park car = park_car("1234", "2026-12-11 09:00:00");
    set_now("2026-12-11 10:04:00");
    open_exit(car, ExitMode::Exit);
    settle_exit(app(), false);

    const std::vector<ParkHistoryRow> rows = history(car);
    ASSERT_EQ(rows.size(), 2u);
    // The raw entry row keeps an empty field, which shows as two separators with nothing between
    // them.
    EXPECT_EQ(rows[0].after, "1234 · 공예관 ·  · 2026-12-11 09:00:00");
    EXPECT_EQ(rows[1].after, "공예관 · 64분 · 6000원 → 6000원 · 할인[]");
    // The display line drops the empty field and prefixes the row with its month-day and minute.
    EXPECT_EQ(record_history_line(rows[0]), "12-11 09:00 · 입차 · 1234 · 공예관 · 2026-12-11 09:00:00");
    // For the exit, the display adds the before state and commas in the amounts, and drops the
    // empty discount list that the raw row holds.
    EXPECT_EQ(record_history_line(rows[1]), "12-11 10:04 · 출차 · 주차 중 → 공예관 · 64분 · 6,000원 → 6,000원");
}

TEST_F(ExitActionsTest, SettlingAtTheClockSavesTheFeeAndFinishes) {
    const Park car = park_car("1234", "2026-12-11 09:00:00");
    set_now("2026-12-11 10:04:00");
    // The keypad is filled first so the test can show that a successful settle resets both the
    // number and the hint.
    desk_state(app()).keypad.number = "1234";
    desk_state(app()).keypad.hint = "4자리를 다 치고 확인을 누르세요";
    open_exit(car, ExitMode::Exit);

    settle_exit(app(), false);

    const Park out = reread(car);
    // The expected fee is computed from the same policy for 09:00 to 10:04, which is 64 minutes
    // with no discounts, and that stay costs 6,000.
    const FeeResult expected = compute_fee(store_named("공예관").policy, 64, {});
    EXPECT_EQ(expected.fee_after, 6000);
    EXPECT_EQ(out.status, ParkStatus::Out);
    EXPECT_EQ(out.out_at, "2026-12-11 10:04:00");
    EXPECT_FALSE(out.out_manual);
    EXPECT_EQ(out.park_min, 64);
    EXPECT_EQ(out.fee_before, expected.fee_before);
    EXPECT_EQ(out.fee_base, expected.fee_base);
    EXPECT_EQ(out.fee_extra, expected.fee_extra);
    EXPECT_EQ(out.fee_after, expected.fee_after);
    ASSERT_TRUE(audit_row(car, "출차"));
    // Following the clock writes no typed-time audit row.
    EXPECT_FALSE(audit_row(car, "출차 시각 지정"));

    EXPECT_EQ(toast(), "1234 출차 · 티켓 " + std::to_string(car.id) + " · 6,000원");
    EXPECT_FALSE(toast_is_error());
    EXPECT_FALSE(app().ui.dialog);
    EXPECT_EQ(desk_state(app()).keypad.number, "");
    EXPECT_EQ(desk_state(app()).keypad.hint, "끝 4자리 → 확인(Enter)");
    // The parked list is reloaded after the save, so the settled car is gone from it.
    EXPECT_TRUE(app().lists.parked.empty());
    // Printing was not requested, since settle_exit was called with false, so the worker prints
    // nothing.
    drain_worker();
    EXPECT_TRUE(printed().empty());
}

TEST_F(ExitActionsTest, TheModeDecidesWordReasonAndTypedTimeFlag) {
    struct Case {
        ExitMode mode;
        bool follow_clock;
        const char* reason;
        const char* word;
        const char* audit_reason;
        bool out_manual;
    } cases[] = {
        {ExitMode::Exit, true, "", "출차", "", false},
        {ExitMode::Exit, false, "할인 빠뜨림", "출차", "할인 빠뜨림", true},
        {ExitMode::Resettle, false, "매장 잘못 고름", "다시 정산", "매장 잘못 고름", true},
        // The typed settle reason is not used for a ledger correction.
        {ExitMode::Correction, false, "무시됨", "마감 보정", "보안실 장부", true},
    };
    // Each case gets a fresh car with a distinct last-four (5000, 5001, ...) so toasts and rows
    // never mix between cases.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const std::string last4 = std::to_string(5000 + n++);
        Park car = park_car(last4, "2026-12-11 09:00:00");
        // A resettle acts on a record that is already out, so the car is settled once and then
        // reread before the dialog opens.
        if (c.mode == ExitMode::Resettle) {
            open_exit(car, ExitMode::Exit);
            settle_exit(app(), false);
            car = reread(car);
        } else if (c.mode == ExitMode::Correction) {
            // The record is put straight into the handover state through the table, because a
            // correction in these tests opens on a handover record.
            ASSERT_TRUE(test::store_db(store()).exec("UPDATE parks SET status='handover' WHERE id=" + std::to_string(car.id)));
            car = reread(car);
        }
        ExitDialog* d = open_exit(car, c.mode);
        // A typed 1000 on the entry day stamps 10:00, which is 60 minutes after the 09:00 entry,
        // and the toasts expect 4,000 for that.
        d->exit_time_text = "1000";
        d->follow_clock = c.follow_clock;
        d->settle_reason = c.reason;

        settle_exit(app(), false);

        const Park out = reread(car);
        EXPECT_EQ(out.status, ParkStatus::Out);
        // out_manual is set in every case that stops following the clock.
        EXPECT_EQ(out.out_manual, c.out_manual);
        EXPECT_EQ(out.out_at, "2026-12-11 10:00:00");
        const std::optional<ParkHistoryRow> row = audit_row(car, c.word);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->reason, c.audit_reason);
        // The toast joins the last four digits, the mode's word, the ticket id and the amount with
        // commas.
        EXPECT_EQ(toast(), last4 + " " + c.word + " · 티켓 " + std::to_string(car.id) + " · 4,000원");
    }
}

// Readable ledger text is stored as the amount and gets the amount reason. Empty or unreadable
// text falls back to the computed 8,000 with the plain reason. fee_before stays 8,000 in every
// case.
TEST_F(ExitActionsTest, ACorrectionSavesTheLedgerAmountWhenItReads) {
    // 20:00 to 22:00 at 공예관: 120 minutes, 2,000 + 3 units of 2,000.
    const struct {
        const char* typed;
        std::int64_t stored;
        const char* reason;
        const char* shown;
    } cases[] = {
        {"12,000", 12000, "보안실 장부 금액", "12,000원"},
        {" 12,000 ", 12000, "보안실 장부 금액", "12,000원"},
        {"", 8000, "보안실 장부", "8,000원"},
        {"abc", 8000, "보안실 장부", "8,000원"},
        // A negative amount is stored as 0, and the message says what was stored.
        {"-500", 0, "보안실 장부 금액", "0원"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Distinct last-fours (7000, 7001, ...) keep each case on its own record.
        Park car = park_car(std::to_string(7000 + n++), "2026-12-10 20:00:00");
        ASSERT_TRUE(test::store_db(store()).exec("UPDATE parks SET status='handover' WHERE id=" + std::to_string(car.id)));
        car = reread(car);
        ExitDialog* d = open_exit(car, ExitMode::Correction);
        d->exit_time_text = "2200";
        d->ledger_amount_text = c.typed;

        settle_exit(app(), false);

        const Park out = reread(car);
        EXPECT_EQ(out.fee_before, 8000);
        EXPECT_EQ(out.fee_after, c.stored);
        EXPECT_TRUE(out.corrected);
        // Both entry and exit fall on the 10th, so the business date of the exit is that day.
        EXPECT_EQ(out.biz_out, "2026-12-10");
        ASSERT_TRUE(audit_row(car, "마감 보정"));
        EXPECT_EQ(audit_row(car, "마감 보정")->reason, c.reason);
        EXPECT_TRUE(toast().ends_with(std::string(" · ") + c.shown)) << toast();
    }
}

TEST_F(ExitActionsTest, AmountsMinutesAndReasonsBeyondTheirBoundsAreRefused) {
    Park car = park_car("7100", "2026-12-10 20:00:00");
    ASSERT_TRUE(test::store_db(store()).exec("UPDATE parks SET status='handover' WHERE id=" + std::to_string(car.id)));
    car = reread(car);
    ExitDialog* d = open_exit(car, ExitMode::Correction);
    d->exit_time_text = "2200";
    // The dialog's ledger amount is capped at 10,000,000, so this much larger value is unreadable
    // as an amount and appears in no frame.
    d->ledger_amount_text = "9,223,372,036,854,775,807";
    EXPECT_FALSE(begin_exit_frame(app(), *d).ledger_amount);  // never shown as the amount to collect
    settle_exit(app(), false);
    // The refusal is shown as a toast, the record stays in handover, and the dialog stays open so
    // the text can be corrected.
    EXPECT_EQ(toast(), "보안실 장부 금액: 10,000,000원까지 넣을 수 있어요");
    EXPECT_EQ(reread(car).status, ParkStatus::Handover);
    ASSERT_TRUE(exit_dialog());
    // Exactly the bound is accepted and stored.
    exit_dialog()->ledger_amount_text = "10,000,000";
    settle_exit(app(), false);
    EXPECT_EQ(reread(car).fee_after, 10'000'000);

    // A settle reason that is too long, or holds a character the program cannot keep.
    const Park parked = park_car("7200", "2026-12-11 09:00:00");
    // Both reasons must be refused before anything is written, so the car remains parked after
    // each attempt.
    for (const std::string& reason : {std::string(101, 'x'), std::string("할인 \U0001F600")}) {
        ExitDialog* e = open_exit(parked, ExitMode::Exit);
        e->follow_clock = false;
        e->exit_time_text = "0950";
        e->settle_reason = reason;
        settle_exit(app(), false);
        EXPECT_TRUE(toast().starts_with("사유: ")) << toast();
        EXPECT_EQ(reread(parked).status, ParkStatus::In);
    }

    // The store refuses the same, whoever asks.
    ExitRequest req;
    req.out_at = "2026-12-11 10:00:00";
    req.store = store_named("공예관");
    // INT64_MAX as the amount is refused outright.
    req.amount = INT64_MAX;
    EXPECT_FALSE(store().settle_exit(parked, req, "출차"));
    req.amount.reset();
    // Discount minutes are bounded too. The store's refusal carries a save-failed prefix ahead of
    // the same per-discount message that the dialog shows.
    req.discounts = {{"확인증", false, INT64_MAX}};
    const Result<FeeResult> refused = store().settle_exit(parked, req, "출차");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text(), "출차 저장 실패: 확인증: 100,000분까지 넣을 수 있어요");
    EXPECT_EQ(reread(parked).status, ParkStatus::In);
}

TEST_F(ExitActionsTest, AnExitOnTheNextDayIsStampedOnTheEntryDate) {
    // The stay starts at 07:30 on the 10th, but the clock already reads the next morning.
    const Park car = park_car("4321", "2026-12-10 07:30:00");
    set_now("2026-12-11 08:20:00");
    ExitDialog* d = open_exit(car, ExitMode::Exit);
    // A typed time is stamped on the entry date, not on today, so 0810 becomes 08:10 on the 10th.
    // That is 40 minutes after entry, and the business date is the 10th.
    d->exit_time_text = "0810";
    d->follow_clock = false;
    d->settle_reason = "이미 나갔는데 처리가 늦음";

    settle_exit(app(), false);

    const Park out = reread(car);
    EXPECT_EQ(out.out_at, "2026-12-10 08:10:00");
    EXPECT_EQ(out.biz_out, "2026-12-10");
    EXPECT_EQ(out.park_min, 40);
}

// The handler checks what the dialog's buttons check: a settle pushed past
// them (an Enter, a script) saves nothing the dialog would refuse.
TEST_F(ExitActionsTest, ADialogThatCannotBeSavedComesBackAsItWas) {
    // Each fault breaks exactly one condition: an hour of 12 with 75 minutes, a time before the
    // 09:00 entry, a missing settle reason, a full discount with no reason, a fee store id with no
    // store, or a database write that aborts.
    enum class Fault { BadTime, BeforeEntry, NoReason, NoFullReason, FeeStoreGone, StoreFails };
    const struct {
        Fault fault;
        std::string toast;
    } cases[] = {
        {Fault::BadTime, exit_problem_text(ExitProblem::Time)},
        {Fault::BeforeEntry, exit_problem_text(ExitProblem::Time)},
        {Fault::NoReason, exit_problem_text(ExitProblem::Reason)},
        {Fault::NoFullReason, exit_problem_text(ExitProblem::FullReason)},
        {Fault::FeeStoreGone, kFeeStoreMissing},
        {Fault::StoreFails, "출차 저장 실패: 디스크 막힘"},
    };
    // One car serves every case, since each failed settle must leave it parked and ready to be
    // reopened.
    const Park car = park_car("2468", "2026-12-11 09:00:00");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toast);
        // The toast is cleared so each case reads only its own message.
        app().ui.toast.reset();
        ExitDialog* d = open_exit(car, ExitMode::Exit);
        // Every editable field is filled so the test can check that a refused settle hands back
        // each of them unchanged.
        d->discounts = {{"확인증", false, 30}, {"전액 할인(기타)", true, 0}};
        d->full_reason = c.fault == Fault::NoFullReason ? "" : "기타";
        d->full_applied = true;
        d->settle_reason = c.fault == Fault::NoReason ? "" : "할인 빠뜨림";
        d->follow_clock = false;
        d->exit_time_text = c.fault == Fault::BadTime ? "1275" : c.fault == Fault::BeforeEntry ? "0830" : "1000";
        if (c.fault == Fault::FeeStoreGone) d->fee_store_id = 999;
        // StoreFails is the last case, so the trigger is created once and blocks only that
        // attempt.
        if (c.fault == Fault::StoreFails) block_park_updates();
        // A copy taken before the settle is compared field by field afterwards.
        const ExitDialog before = *d;

        // Printing is requested here, yet nothing is printed because no case saves.
        settle_exit(app(), true);

        // exit_dialog() returns the open exit dialog, or nullptr when none is open.
        ExitDialog* back = exit_dialog();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->discounts, before.discounts);
        EXPECT_EQ(back->full_reason, before.full_reason);
        EXPECT_EQ(back->settle_reason, before.settle_reason);
        EXPECT_EQ(back->exit_time_text, before.exit_time_text);
        EXPECT_EQ(back->fee_store_id, before.fee_store_id);
        EXPECT_TRUE(back->full_applied);
        EXPECT_EQ(toast(), c.toast);
        EXPECT_TRUE(toast_is_error());
        EXPECT_EQ(reread(car).status, ParkStatus::In);
    }
    drain_worker();
    EXPECT_TRUE(printed().empty());
}

TEST_F(ExitActionsTest, SettleExitOnlyActsOnAnExitDialog) {
    // With no dialog open, the call neither opens a dialog nor raises a toast.
    settle_exit(app(), false);  // nothing open: nothing happens
    EXPECT_FALSE(app().ui.dialog);
    EXPECT_FALSE(app().ui.toast);

    // With a handover dialog open, the call raises no toast and leaves no dialog open.
    app().ui.dialog = HandoverDialog{};
    settle_exit(app(), false);
    EXPECT_FALSE(app().ui.dialog);
    EXPECT_FALSE(app().ui.toast);
}

TEST_F(ExitActionsTest, TheReceiptOfTheSavedRecordGoesToThePrinter) {
    // The extra arguments give the store and a plate, and the receipt is expected to contain the
    // last four digits.
    const Park car = park_car("1357", "2026-12-11 09:00:00", "공예관", "12가1357");
    open_exit(car, ExitMode::Exit);
    // Passing true asks for a receipt, which is printed by the worker after the save.
    settle_exit(app(), true);
    EXPECT_EQ(toast(), "1357 출차 · 티켓 " + std::to_string(car.id) + " · 4,000원");
    // drain_worker returns the worker's answers. One successful print gives one answer whose flag
    // is true.
    std::vector<WorkerMessage> answers = drain_worker();
    ASSERT_EQ(printed().size(), 1u);
    EXPECT_NE(printed()[0].find("1357"), std::string::npos);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], (WorkerMessage{"영수증 뽑음 · 티켓 " + std::to_string(car.id), true}));

    // Settled again with a printer out of paper: the record is saved all the same.
    fail_printer("용지 없음");
    // The resettle opens on the reread record, since it needs the car as it was saved.
    ExitDialog* d = open_exit(reread(car), ExitMode::Resettle);
    d->settle_reason = "할인 빠뜨림";
    d->discounts = {{"확인증", false, 30}};
    settle_exit(app(), true);
    answers = drain_worker();
    ASSERT_EQ(answers.size(), 1u);
    // The failure names the car that lacks its receipt.
    EXPECT_EQ(answers[0], (WorkerMessage{"1357(티켓 " + std::to_string(car.id) + ") 다시 정산은 저장했어요. 영수증 인쇄 실패: 용지 없음", false}));
    // The resettle adds a 30-minute certificate, so the stay costs 2,000 after that discount. The
    // save stands even though the receipt failed.
    EXPECT_EQ(reread(car).fee_after, 2000);
}

TEST_F(ExitActionsTest, AFullDiscountReasonIsSavedOnlyWithAFullDiscount) {
    const Park cleared = park_car("1111", "2026-12-11 09:00:00");
    ExitDialog* d = open_exit(cleared, ExitMode::Exit);
    // A full reason alone, with no full-discount entry and full_applied left false, is not written
    // to the record or the audit.
    d->full_reason = "사장 지시";  // chosen, then the discounts were cleared
    settle_exit(app(), false);
    EXPECT_EQ(reread(cleared).full_reason, "");
    EXPECT_FALSE(reread(cleared).full_discount);
    EXPECT_FALSE(audit_row(cleared, "전액 할인"));

    // Cleared, then the store's own full discount pressed: the old reason stays unsaved.
    const Park kind = park_car("3333", "2026-12-11 09:00:00");
    d = open_exit(kind, ExitMode::Exit);
    d->full_reason = "사장 지시";
    // The store's own full-discount kind makes the record fully discounted, but the leftover
    // reason is not saved because full_applied is false. The audit row is still written, with an
    // empty reason.
    d->discounts = {{"업무협의", true, 0}};
    settle_exit(app(), false);
    EXPECT_TRUE(reread(kind).full_discount);
    EXPECT_EQ(reread(kind).full_reason, "");
    ASSERT_TRUE(audit_row(kind, "전액 할인"));
    EXPECT_EQ(audit_row(kind, "전액 할인")->reason, "");

    const Park full = park_car("2222", "2026-12-11 09:00:00");
    d = open_exit(full, ExitMode::Exit);
    d->full_reason = "사장 지시";
    // full_applied together with the matching entry is what stores the reason.
    d->full_applied = true;
    d->discounts = {{"전액 할인(사장 지시)", true, 0}};
    settle_exit(app(), false);
    const Park out = reread(full);
    EXPECT_EQ(out.full_reason, "사장 지시");
    EXPECT_TRUE(out.full_discount);
    EXPECT_EQ(out.fee_after, 0);
    ASSERT_TRUE(audit_row(full, "전액 할인"));
    EXPECT_EQ(audit_row(full, "전액 할인")->reason, "사장 지시");

    // Settling again starts from the stored reason and keeps it.
    d = open_exit(out, ExitMode::Resettle);
    d->settle_reason = "시각 잘못 넣음";
    settle_exit(app(), false);
    EXPECT_EQ(reread(full).full_reason, "사장 지시");
}

TEST_F(ExitActionsTest, AskStoreChangeQueuesOneReasonDialogForTheChosenStore) {
    // With no exit dialog open, no action is queued.
    ask_store_change(app());
    EXPECT_TRUE(app().actions.empty());

    const Park car = park_car("1234", "2026-12-11 09:00:00");
    ExitDialog* d = open_exit(car, ExitMode::Exit);
    d->fee_store_id = store_named("패션").id;
    ask_store_change(app());

    ASSERT_EQ(app().actions.size(), 1u);
    // get<>() yields nullptr when the queued action is of another kind.
    const auto* open = app().actions[0].get<Action::OpenReason>();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->title, "매장 변경 — 사유");
    EXPECT_EQ(open->reasons, (std::vector<std::string>{"처음에 잘못 고름", "손님이 매장을 옮김"}));
    // The queued kind carries both the car and the newly chosen fee store, which confirm_reason
    // later applies.
    EXPECT_EQ(open->kind, ReasonKind(ReasonKind::ChangeStore{car.id, store_named("패션").id}));
    EXPECT_NE(exit_dialog(), nullptr);
}

TEST_F(ExitActionsTest, SetLocationStoresItAndReloadsTheOpenDialog) {
    const Park car = park_car("1234", "2026-12-11 09:00:00", "공예관", "", "공");
    ExitDialog* d = open_exit(car, ExitMode::Exit);
    // These fields are set so the test can show that the reload keeps the dialog's open sections
    // and typed reason but closes the location panel.
    d->more_open = true;
    d->location_open = true;
    d->settle_reason = "할인 빠뜨림";

    // An empty location clears the stored code, and the change is audited from its old to its new
    // value.
    set_location(app(), "", car.id);

    EXPECT_EQ(reread(car).loc_short, "");
    const std::optional<ParkHistoryRow> row = audit_row(car, "위치 변경");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->before, "공");
    EXPECT_EQ(row->after, "");
    d = exit_dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->park.loc_short, "");
    EXPECT_FALSE(d->location_open);
    EXPECT_TRUE(d->more_open);
    EXPECT_EQ(d->settle_reason, "할인 빠뜨림");
    EXPECT_FALSE(app().ui.toast);

    // A car that is gone: nothing written, the lists reloaded, the dialog keeps its car.
    const std::uint64_t generation = app().lists.data_generation;
    set_location(app(), "보", 999);
    EXPECT_EQ(app().lists.data_generation, generation + 1);
    EXPECT_EQ(exit_dialog()->park.loc_short, "");
    EXPECT_FALSE(app().ui.toast);
}

TEST_F(ExitActionsTest, OpenReasonStartsATimeFixFromTheEntryTime) {
    const Park car = park_car("1234", "2026-12-11 10:05:00");
    open_exit(car, ExitMode::Exit);
    const std::vector<std::string> reasons{"입차를 늦게 넣음", "시각 잘못 넣음"};

    // A time fix starts with the entry time as four digits, so 10:05 becomes 1005.
    open_reason(app(), {"입차 시각 고침", reasons, ReasonKind::FixEntryTime{"", car.id}});
    ASSERT_TRUE(app().ui.dialog);
    const auto* reason = std::get_if<ReasonDialog>(&*app().ui.dialog);
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(reason->title, "입차 시각 고침");
    EXPECT_EQ(reason->reasons, reasons);
    EXPECT_EQ(reason->reason_text, "");
    EXPECT_EQ(reason->time_text, "1005");

    // Other kinds, and a time fix for a car that has no record, start with an empty time.
    open_reason(app(), {"입차 취소", {"두 번 넣음"}, ReasonKind::VoidEntry{car.id}});
    EXPECT_EQ(std::get<ReasonDialog>(*app().ui.dialog).time_text, "");
    open_reason(app(), {"입차 시각 고침", reasons, ReasonKind::FixEntryTime{"", 999}});
    EXPECT_EQ(std::get<ReasonDialog>(*app().ui.dialog).time_text, "");
}

TEST_F(ExitActionsTest, EachCorrectionWritesItsAuditRowAndMessage) {
    const Park parked = park_car("1001", "2026-12-11 10:05:00");
    // This car is settled first so that moving it back to parked has something to undo.
    Park settled = park_car("1002", "2026-12-11 09:00:00");
    open_exit(settled, ExitMode::Exit);
    settle_exit(app(), false);
    settled = reread(settled);
    const Park fixed = park_car("1003", "2026-12-11 10:05:00");
    const Park moved = park_car("1004", "2026-12-11 09:00:00");
    const std::int64_t fashion = store_named("패션").id;

    const struct {
        ReasonKind kind;
        const char* reason;
        const char* what;
        std::string before;
        std::string after;
        std::string message;
    } cases[] = {
        {ReasonKind::VoidEntry{parked.id}, "두 번 넣음", "입차 취소", "주차 중", "입차 취소",
         "입차 취소 · 티켓 " + std::to_string(parked.id)},
        {ReasonKind::BackToParked{settled.id}, "잘못 출차", "출차 취소", "출차 · 4000원", "주차 중",
         "다시 주차 중 · 티켓 " + std::to_string(settled.id)},
        {ReasonKind::FixEntryTime{"09:30", fixed.id}, "입차를 늦게 넣음", "입차 시각 고침",
         "2026-12-11 10:05:00", "2026-12-11 09:30:00", "입차 시각 10:05 → 09:30"},
        {ReasonKind::ChangeStore{moved.id, fashion}, "손님이 매장을 옮김", "매장 변경", "공예관", "패션",
         "매장 변경 · 공예관 → 패션"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The keypad is refilled before each case to show that every successful correction clears
        // it.
        desk_state(app()).keypad.number = "1234";
        // The time fix carries its new time inside the kind: 09:30 on the entry date, whose
        // business date is the 11th.
        confirm_reason(app(), {c.reason, c.kind});
        EXPECT_EQ(toast(), c.message);
        EXPECT_FALSE(toast_is_error());
        EXPECT_EQ(desk_state(app()).keypad.number, "");
        const std::vector<ParkHistoryRow> rows = store().park_history(c.kind.park_id());
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.back().what, c.what);
        EXPECT_EQ(rows.back().before, c.before);
        EXPECT_EQ(rows.back().after, c.after);
        EXPECT_EQ(rows.back().reason, c.reason);
    }
    EXPECT_EQ(reread(parked).status, ParkStatus::Void);
    EXPECT_EQ(reread(settled).status, ParkStatus::In);
    EXPECT_EQ(reread(fixed).in_at, "2026-12-11 09:30:00");
    EXPECT_EQ(reread(fixed).biz_in, "2026-12-11");
    EXPECT_EQ(reread(moved).store_id, fashion);
}

TEST_F(ExitActionsTest, ACorrectionThatCannotBeMadeChangesNothing) {
    const Park car = park_car("1234", "2026-12-11 10:05:00");
    const struct {
        ReasonKind kind;
        const char* toast;
    } cases[] = {
        {ReasonKind::VoidEntry{999}, "기록이 없어요"},
        {ReasonKind::ChangeStore{car.id, 999}, "기록이 없어요"},
        {ReasonKind::FixEntryTime{"9999", car.id}, "새 입차 시각은 숫자 4개(예 0930)"},
        {ReasonKind::FixEntryTime{"930", car.id}, "새 입차 시각은 숫자 4개(예 0930)"},
    };
    // The reason dialog that asked stays open with what was typed.
    const auto expect_dialog_kept = [&](const ReasonKind& kind) {
        const auto* kept = app().ui.dialog ? std::get_if<ReasonDialog>(&*app().ui.dialog) : nullptr;
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->reason_text, "사유");
        EXPECT_EQ(kept->time_text, "0930");
        EXPECT_EQ(kept->kind, kind);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toast);
        desk_state(app()).keypad.number = "1234";
        // The fields are title, offered reasons, typed reason, typed time and kind. The typed
        // values are what expect_dialog_kept checks after the refusal.
        app().ui.dialog = ReasonDialog{"고침", {"사유"}, "사유", "0930", c.kind};
        confirm_reason(app(), {"사유", c.kind});
        EXPECT_EQ(toast(), c.toast);
        EXPECT_TRUE(toast_is_error());
        // A refused correction leaves the keypad number as it was.
        EXPECT_EQ(desk_state(app()).keypad.number, "1234");
        expect_dialog_kept(c.kind);
    }
    // After all the refusals the whole record compares equal to the one first parked.
    EXPECT_EQ(reread(car), car);

    // The reason dialog's placeholder never reaches the store.
    app().ui.toast.reset();
    // A request with no kind writes nothing and raises no toast.
    confirm_reason(app(), {"사유", std::nullopt});
    EXPECT_FALSE(app().ui.toast);

    // A failing write shows the database's text.
    block_park_updates();
    // The reason dialog is reopened so the test can show that a failed write leaves it in place.
    app().ui.dialog = ReasonDialog{"입차 취소", {"사유"}, "사유", "0930", ReasonKind::VoidEntry{car.id}};
    confirm_reason(app(), {"두 번 넣음", ReasonKind::VoidEntry{car.id}});
    EXPECT_TRUE(toast_is_error());
    EXPECT_NE(toast().find("디스크 막힘"), std::string::npos) << toast();
    EXPECT_EQ(reread(car).status, ParkStatus::In);
    expect_dialog_kept(ReasonKind::VoidEntry{car.id});

    // Saved, the dialog goes.
    ASSERT_TRUE(test::store_db(store()).exec("DROP TRIGGER no_update"));
    confirm_reason(app(), {"두 번 넣음", ReasonKind::VoidEntry{car.id}});
    EXPECT_FALSE(toast_is_error());
    EXPECT_FALSE(app().ui.dialog);
}

}  // namespace
}  // namespace pomi
