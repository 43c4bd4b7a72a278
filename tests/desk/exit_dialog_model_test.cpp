// The exit dialog's per-frame values, its validity and its discount row,
// against a real store and a fixed clock.
#include "desk/exit_dialog_model.h"

#include <gtest/gtest.h>

#include "desk/exit_discounts.h"
#include "desk/exit_dialog_texts.h"
#include "desk/reason_dialog_model.h"
#include "tests/desk/desk_app_fixture.h"
#include "tests/support/statement_trace.h"
#include "tests/support/store_access.h"
#include "ui/theme.h"

namespace pomi {
namespace {

class ExitDialogModelTest : public test::DeskAppTest {
protected:
    // Looks up a discount kind by name in the named store's policy. A missing name records a
    // failure without stopping the test and returns a default kind.
    DiscountKind kind_of(const std::string& store, const std::string& name) {
        for (const DiscountKind& kind : store_named(store).policy.discounts)
            if (kind.name == name) return kind;
        ADD_FAILURE() << "no kind " << name;
        return {};
    }
};

TEST_F(ExitDialogModelTest, TheFeeFollowsTheClockAcrossAUnitBoundary) {
    const Park car = park_car("1234", "2026-12-11 09:00:00");
    set_now("2026-12-11 10:03:30");
    ExitDialog* d = open_exit(car, ExitMode::Exit);

    // While following the clock, each frame rewrites the typed time from the clock. At 10:03:30
    // that gives 1003 and 63 minutes, since the seconds do not count.
    ExitFrame frame = begin_exit_frame(app(), *d);
    EXPECT_EQ(d->exit_time_text, "1003");
    EXPECT_EQ(frame.minutes, 63);
    EXPECT_EQ(frame.fee.fee_after, 4000);

    // Advancing 60,000 moves the shown time one minute. At 64 minutes the fee rises from 4,000 to
    // 6,000.
    clock::advance(60'000);
    frame = begin_exit_frame(app(), *d);
    EXPECT_EQ(d->exit_time_text, "1004");
    EXPECT_EQ(frame.minutes, 64);
    EXPECT_EQ(frame.fee.fee_after, 6000);
    EXPECT_EQ(frame.fee, compute_fee(store_named("공예관").policy, 64, {}));

    // Once the time is typed it stays as typed.
    d->follow_clock = false;
    d->exit_time_text = "1003";
    clock::advance(60'000);
    frame = begin_exit_frame(app(), *d);
    EXPECT_EQ(d->exit_time_text, "1003");
    EXPECT_EQ(frame.fee.fee_after, 4000);
}

// Each case sets one dialog state and expects the first condition it fails.
TEST_F(ExitDialogModelTest, ValidityNamesTheFirstUnmetCondition) {
    const Park car = park_car("1234", "2026-12-11 09:00:00");
    const struct {
        ExitMode mode;
        const char* time;
        bool follow_clock;
        const char* reason;
        bool full_applied;
        const char* full_reason;
        ExitProblem problem;
    } cases[] = {
        {ExitMode::Exit, "0859", false, "할인 빠뜨림", false, "", ExitProblem::Time},
        {ExitMode::Exit, "0900", false, "할인 빠뜨림", false, "", ExitProblem::None},
        {ExitMode::Exit, "1275", false, "", false, "", ExitProblem::Time},
        {ExitMode::Exit, "09:30", false, "", false, "", ExitProblem::Reason},
        {ExitMode::Exit, "0930", false, " \t", false, "", ExitProblem::Reason},
        {ExitMode::Exit, "0930", false, "할인 빠뜨림", false, "", ExitProblem::None},
        {ExitMode::Exit, "", true, "", true, "", ExitProblem::FullReason},
        {ExitMode::Exit, "", true, "", true, "기타", ExitProblem::None},
        {ExitMode::Exit, "0800", false, "", true, "", ExitProblem::Time},
        {ExitMode::Resettle, "0930", false, "", false, "", ExitProblem::Reason},
        {ExitMode::Correction, "0930", false, "", false, "", ExitProblem::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.time) + " / " + c.reason);
        ExitDialog d = exit_dialog_for(car, c.mode);
        d.exit_time_text = c.time;
        d.follow_clock = c.follow_clock;
        d.settle_reason = c.reason;
        d.full_applied = c.full_applied;
        d.full_reason = c.full_reason;
        const ExitFrame frame = begin_exit_frame(app(), d);
        EXPECT_EQ(exit_problem(d, frame.exit_stamp), c.problem);
        // A time that cannot be read yields no stamp and zero minutes.
        if (!frame.exit_stamp) {
            EXPECT_EQ(frame.minutes, 0);
        }
    }
    EXPECT_STREQ(exit_problem_text(ExitProblem::Time), "출차 시각을 확인하세요(입차보다 앞이거나 형식이 틀림)");
    EXPECT_STREQ(exit_problem_text(ExitProblem::None), "");
}

TEST_F(ExitDialogModelTest, AfterMidnightTheClockTimeFallsBeforeAnEveningEntry) {
    // The entry is at 23:50 on the 10th and the clock reads 00:10 on the 11th.
    const Park car = park_car("1234", "2026-12-10 23:50:00");
    set_now("2026-12-11 00:10:00");
    ExitDialog* d = open_exit(car, ExitMode::Exit);
    const ExitFrame frame = begin_exit_frame(app(), *d);
    // The clock time is stamped on the entry date, so it falls before the entry and is refused as
    // a time problem.
    EXPECT_EQ(frame.exit_stamp, "2026-12-10 00:10:00");
    EXPECT_EQ(exit_problem(*d, frame.exit_stamp), ExitProblem::Time);
}

TEST_F(ExitDialogModelTest, TheChosenStorePricesTheStay) {
    const Park car = park_car("1234", "2026-12-11 09:00:00");
    ExitDialog* d = open_exit(car, ExitMode::Exit);
    d->discounts = {{"확인증", false, 30}};
    EXPECT_EQ(fee_store_caption(*d), "요금 매장");

    // Choosing another fee store empties the discounts, since they belong to the old store's
    // policy.
    choose_fee_store(*d, store_named("패션").id);
    EXPECT_TRUE(d->discounts.empty());
    // At that store a 60-minute stay costs 5,000.
    EXPECT_EQ(begin_exit_frame(app(), *d).fee.fee_after, 5000);  // 60 min at 패션
    EXPECT_EQ(fee_store_caption(*d), "요금 매장 — 입차 때 공예관 → 바꿈(기록 남음)");

    // A store that no longer exists prices with the first active one.
    d->fee_store_id = 999;
    // A fee store id with no store still yields a policy, taken from the first store in the loaded
    // lists.
    const ExitFrame frame = begin_exit_frame(app(), *d);
    EXPECT_TRUE(frame.has_policy);
    EXPECT_EQ(frame.policy.name, app().lists.stores.front().policy.name);
}

TEST_F(ExitDialogModelTest, AFrameOfAHiddenStoresCarReadsOnlyTheLoadedLists) {
    const Park car = park_car("1234", "2026-12-11 09:00:00");
    const StoreRow hidden = store_named("공예관");
    // The car's store is deactivated and the lists reloaded before the dialog opens.
    ASSERT_TRUE(store().set_store_active(hidden.id, false));
    app().refresh_lists();
    ExitDialog* d = open_exit(car, ExitMode::Exit);
    ASSERT_NE(d, nullptr);

    // The trace records every statement run on the database. An empty trace proves that the frame
    // and the colour came from the loaded lists, with the inactive store's policy still found
    // there.
    const StatementTrace trace(test::sqlite_handle(test::store_db(store())));
    const ExitFrame frame = begin_exit_frame(app(), *d);
    const ImU32 colour = app().store_color(hidden.id);
    EXPECT_EQ(trace.statements, std::vector<std::string>{});
    EXPECT_EQ(frame.policy, hidden.policy);
    EXPECT_EQ(colour, store_color_in_theme(hidden.color, theme_palette(app().ui.theme).dark));
}

TEST_F(ExitDialogModelTest, OnlyACorrectionReadsTheLedgerAmount) {
    const Park car = park_car("1234", "2026-12-11 09:00:00");
    ExitDialog d = exit_dialog_for(car, ExitMode::Correction);
    d.exit_time_text = "1000";
    d.ledger_amount_text = " 12,000 ";
    ExitFrame frame = begin_exit_frame(app(), d);
    EXPECT_EQ(frame.ledger_amount, 12000);
    // In a correction a readable ledger amount becomes the amount to collect. The computed 4,000
    // is then shown as the before-discount figure because the two differ.
    EXPECT_EQ(frame.amount_to_collect(), 12000);
    EXPECT_EQ(before_discount_text(frame.fee.fee_before, frame.amount_to_collect()), "할인 전 4,000원");

    d.ledger_amount_text = "abc";
    frame = begin_exit_frame(app(), d);
    // Unreadable text falls back to the computed fee. When the amounts match, no before-discount
    // text is shown.
    EXPECT_EQ(frame.amount_to_collect(), 4000);
    EXPECT_EQ(before_discount_text(frame.fee.fee_before, frame.amount_to_collect()), std::nullopt);

    d.mode = ExitMode::Resettle;
    d.ledger_amount_text = "12000";
    // Outside a correction the ledger text is ignored.
    EXPECT_EQ(begin_exit_frame(app(), d).ledger_amount, std::nullopt);
}

TEST_F(ExitDialogModelTest, VoucherSheetsAreAddedOnlyWhileTheyLowerTheFee) {
    // 75 minutes at 패션: 60 min 5,000 + 10 min units of 1,000, grace 3, base always charged.
    const Park car = park_car("1234", "2026-12-11 08:45:00", "패션");
    ExitDialog* d = open_exit(car, ExitMode::Exit);
    const DiscountKind sheet = kind_of("패션", "할인권 1시간");
    const FeePolicy policy = store_named("패션").policy;

    EXPECT_EQ(discount_chip_label(sheet, d->discounts), "할인권 1시간");
    // The stay length is passed in. For 75 minutes one sheet brings the fee down to 5,000, which
    // the comment above gives as the base that is always charged.
    press_minutes_kind(*d, sheet, policy, 75);
    EXPECT_EQ(applied_count(d->discounts, sheet.name), 1);
    EXPECT_EQ(begin_exit_frame(app(), *d).fee.fee_after, 5000);
    EXPECT_EQ(discount_chip_label(sheet, d->discounts), "할인권 1시간 ×1");

    // A second sheet would lower nothing, so it is not added and the notice says so.
    press_minutes_kind(*d, sheet, policy, 75);
    EXPECT_EQ(applied_count(d->discounts, sheet.name), 1);
    EXPECT_EQ(d->notice, "할인권 1시간 — 더 깎을 것이 없어요(기본 요금만 남음)");

    // A longer stay takes two sheets; "−" removes the last one, then the other.
    press_minutes_kind(*d, sheet, policy, 200);
    EXPECT_EQ(discount_chip_label(sheet, d->discounts), "할인권 1시간 ×2");
    EXPECT_EQ(d->notice, "");
    // Each removal takes off one sheet, and the entry disappears at zero.
    remove_sheet(*d, sheet.name);
    EXPECT_EQ(applied_count(d->discounts, sheet.name), 1);
    remove_sheet(*d, sheet.name);
    EXPECT_TRUE(d->discounts.empty());

    // With a full discount nothing is left to take off.
    d->discounts = {{"전액 할인(기타)", true, 0}};
    // When a full discount is already applied, no sheet is added.
    press_minutes_kind(*d, sheet, policy, 200);
    EXPECT_EQ(applied_count(d->discounts, sheet.name), 0);
}

TEST_F(ExitDialogModelTest, CertificateMinutesComeFromTheMinutesBox) {
    const Park car = park_car("1234", "2026-12-11 09:00:00");
    ExitDialog* d = open_exit(car, ExitMode::Exit);
    const DiscountKind certificate = kind_of("공예관", "확인증");
    const char* refusal = "확인증 — 옆 '분' 칸에 확인증 시간을 적고 누르세요";

    // Empty, negative, zero, non-digit and space-split minutes are each refused with the same
    // notice, and no discount is added.
    for (const char* typed : {"", "-5", "0", "삼십", "3 0"}) {
        d->minutes_text = typed;
        press_input_kind(*d, certificate);
        EXPECT_EQ(d->notice, refusal) << typed;
        EXPECT_TRUE(d->discounts.empty()) << typed;
    }
    EXPECT_EQ(discount_chip_label(certificate, d->discounts), "확인증 …분");

    // Spaces around the number are trimmed. The fee is then computed with the 30 minutes off a
    // 60-minute stay.
    d->minutes_text = " 30 ";
    press_input_kind(*d, certificate);
    EXPECT_EQ(d->discounts, (std::vector<AppliedDiscount>{{"확인증", false, 30}}));
    EXPECT_EQ(d->notice, "");
    EXPECT_EQ(discount_chip_label(certificate, d->discounts), "확인증 ✓");
    EXPECT_EQ(begin_exit_frame(app(), *d).fee, compute_fee(store_named("공예관").policy, 60, d->discounts));

    // A quick-minutes button only fills the box. Pressing the kind again replaces the 30 with 45
    // rather than adding a second entry.
    press_quick_minutes(*d, 45);
    EXPECT_EQ(d->minutes_text, "45");
    press_input_kind(*d, certificate);
    EXPECT_EQ(d->discounts, (std::vector<AppliedDiscount>{{"확인증", false, 45}}));

    // Minutes beyond the bound are refused by name; the certificate given before stays.
    d->minutes_text = "9223372036854775807";
    press_input_kind(*d, certificate);
    EXPECT_EQ(d->notice, "확인증: 100,000분까지 넣을 수 있어요");
    EXPECT_EQ(d->discounts, (std::vector<AppliedDiscount>{{"확인증", false, 45}}));
}

TEST_F(ExitDialogModelTest, FullDiscountsNeedAReasonAndClearingForgetsThem) {
    const Park car = park_car("1234", "2026-12-11 09:00:00");
    ExitDialog* d = open_exit(car, ExitMode::Exit);
    const ExitFrame frame = begin_exit_frame(app(), *d);

    // Pressing the same full kind twice leaves one entry, so the press does not toggle. The fee
    // drops to 0.
    press_full_kind(*d, kind_of("공예관", "업무협의"));
    press_full_kind(*d, kind_of("공예관", "업무협의"));
    EXPECT_EQ(d->discounts, (std::vector<AppliedDiscount>{{"업무협의", true, 0}}));
    EXPECT_EQ(begin_exit_frame(app(), *d).fee.fee_after, 0);
    // The store's own full kind does not select the full-discount toggle.
    EXPECT_FALSE(full_toggle_selected(*d));

    // Turning the toggle on without a reason gives a FullReason problem, and turning it off
    // removes the problem.
    toggle_full_discount(*d);
    EXPECT_TRUE(full_toggle_selected(*d));
    EXPECT_EQ(exit_problem(*d, frame.exit_stamp), ExitProblem::FullReason);
    toggle_full_discount(*d);
    EXPECT_EQ(exit_problem(*d, frame.exit_stamp), ExitProblem::None);

    toggle_full_discount(*d);
    // Choosing a second reason replaces the first reason's entry, so only the last chosen reason
    // appears next to the store's kind.
    choose_full_reason(*d, "처리 누락");
    choose_full_reason(*d, "기타");
    EXPECT_EQ(d->discounts, (std::vector<AppliedDiscount>{{"업무협의", true, 0}, {"전액 할인(기타)", true, 0}}));
    EXPECT_EQ(exit_problem(*d, frame.exit_stamp), ExitProblem::None);
    toggle_full_discount(*d);
    EXPECT_TRUE(full_toggle_selected(*d));  // the reason's entry still stands

    // Clearing empties the discounts and turns off the toggle but keeps the chosen reason. The
    // 60-minute fee returns to 4,000.
    clear_discounts(*d);
    EXPECT_TRUE(d->discounts.empty());
    EXPECT_FALSE(d->full_applied);
    EXPECT_FALSE(full_toggle_selected(*d));
    EXPECT_EQ(d->full_reason, "기타");
    EXPECT_EQ(begin_exit_frame(app(), *d).fee.fee_after, 4000);
}

TEST_F(ExitDialogModelTest, QuickTimesCountBackFromNow) {
    const Park car = park_car("1234", "2026-12-11 09:00:00");
    set_now("2026-12-11 14:07:00");
    ExitDialog* d = open_exit(car, ExitMode::Exit);
    // A quick time counts back from now, 14:07 minus 30 minutes giving 1337, and stops following
    // the clock, so a settle reason becomes needed.
    press_quick_time(*d, 30);
    EXPECT_EQ(d->exit_time_text, "1337");
    EXPECT_FALSE(d->follow_clock);
    EXPECT_TRUE(settle_reason_needed(*d));
    // Zero minutes returns to the clock, and the reason is no longer needed.
    press_quick_time(*d, 0);
    EXPECT_EQ(d->exit_time_text, "1407");
    EXPECT_TRUE(d->follow_clock);
    EXPECT_FALSE(settle_reason_needed(*d));

    set_now("2026-12-11 00:05:00");
    // Counting back past midnight wraps the text to the previous evening, 00:05 minus 10 giving
    // 2355.
    press_quick_time(*d, 10);
    EXPECT_EQ(d->exit_time_text, "2355");
}

TEST_F(ExitDialogModelTest, HeaderAndBreakdownTexts) {
    const Park bare = park_car("1234", "2026-12-11 09:00:00", "공예관", "", "공");
    const Park plated = park_car("5678", "2026-12-11 09:00:00", "공예관", "12가5678", "B9");
    EXPECT_EQ(exit_mode_line(bare, ExitMode::Exit), "주차 중");
    EXPECT_EQ(exit_mode_line(plated, ExitMode::Correction), "보안실 보정 · 12가5678");
    EXPECT_EQ(month_day_time(bare.in_at), "12-11 09:00");
    // A date without a time gives an empty text.
    EXPECT_EQ(month_day_time("2026-12-11"), "");
    // A known location code is followed by its name. An unknown code such as B9 is shown twice,
    // and an empty code shows a dash.
    EXPECT_EQ(location_text(app(), bare.loc_short), "공 공예관");
    EXPECT_EQ(location_text(app(), plated.loc_short), "B9 B9");
    EXPECT_EQ(location_text(app(), ""), "—");
    EXPECT_EQ(fee_explain_text(compute_fee(store_named("공예관").policy, 64, {})), "기본 2,000 + 추가 4,000");
    EXPECT_EQ(fee_explain_text(compute_fee(store_named("공예관").policy, 64, {{"확인증", false, 30}})),
              "기본 2,000 + 추가 4,000 − 할인 2,000");
    EXPECT_EQ(before_discount_text(6000, 6000), std::nullopt);
    // A negative amount to collect is shown as 0 won.
    EXPECT_EQ(before_discount_text(0, -500), "할인 전 0원");
}

TEST_F(ExitDialogModelTest, TheReasonDialogConfirmsOnlyWhenComplete) {
    // The fields are title, reasons, typed reason, typed time and a time fix for car 7 whose new
    // time is not yet filled in.
    ReasonDialog d{"입차 시각 고침", {"입차를 늦게 넣음"}, "", "1005", ReasonKind::FixEntryTime{"", 7}};
    bool keep_open = true;
    const struct {
        const char* reason;
        const char* time;
        bool complete;
    } cases[] = {
        {"", "0930", false},     {"   ", "0930", false}, {"늦게 넣음", "930", false},
        {"늦게 넣음", "09300", false}, {"늦게 넣음", "09:30", true}, {"늦게 넣음", "9999", true},
    };
    for (const auto& c : cases) {
        d.reason_text = c.reason;
        d.time_text = c.time;
        EXPECT_EQ(reason_complete(d), c.complete) << c.reason << " " << c.time;
    }

    ActionSink sink(app().actions);
    d.reason_text = "";
    // An incomplete dialog stays open and queues nothing.
    confirm_reason_dialog(sink, d, keep_open);
    EXPECT_TRUE(keep_open);
    EXPECT_TRUE(app().actions.empty());

    d.reason_text = "  입차를 늦게 넣음 ";
    d.time_text = "0930";
    // The reason is trimmed. The queued action carries no kind, while the typed time is written
    // into the dialog's own kind.
    confirm_reason_dialog(sink, d, keep_open);
    EXPECT_FALSE(keep_open);
    ASSERT_EQ(app().actions.size(), 1u);
    EXPECT_EQ(app().actions[0], Action(Action::ConfirmReason{"입차를 늦게 넣음", std::nullopt}));
    EXPECT_EQ(d.kind, ReasonKind(ReasonKind::FixEntryTime{"0930", 7}));

    // Other kinds need no time.
    ReasonDialog void_entry{"입차 취소", {}, "두 번 넣음", "", ReasonKind::VoidEntry{7}};
    EXPECT_TRUE(reason_complete(void_entry));
}

}  // namespace
}  // namespace pomi
