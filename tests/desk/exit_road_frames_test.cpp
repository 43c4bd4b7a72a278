// The exit road in frames: the exit dialog's shown amount under a controlled
// clock, its discount row, confirm buttons and Enter, and the corrections
// started from it through the reason dialog, driven by keys and clicks.
#include <gtest/gtest.h>

#include "core/src/clock.h"
#include "core/src/fee.h"
#include "dialog_harness.h"
#include "printout/number_text.h"

namespace pomi {
namespace {

class ExitRoadFramesTest : public test::DialogFrameTest {
protected:
    // Opens the car's exit dialog from the keypad and draws it once more.
    ExitDialog* open_by_number(const std::string& last4) {
        enter_number(last4);
        fresh_frames();
        return dialog<ExitDialog>();
    }

    // Clicks the labelled widget of a frame drawn just now.
    void press(const std::string& label) {
        fresh_frames();
        click(label);
        win().frame();
    }

    // Clicks a text field and types into it after what it holds.
    void type_into(const std::string& field, std::string_view text) {
        press(field);
        win().press(Key::End);
        win().frame();
        win().type(text);
        win().frame();
    }

    std::string shown_amount(std::int64_t won) { return "amount:" + money_text(won) + "원"; }

    int audit_count(const Park& car, const std::string& what) {
        int n = 0;
        for (const ParkHistoryRow& row : store().park_history(car.id)) n += row.what == what ? 1 : 0;
        return n;
    }
};

TEST_F(ExitRoadFramesTest, TheShownFeeFollowsTheClockAndIsWhatIsStored) {
    const Park car = park_car("1234", "2026-12-11 09:00:00");
    set_now("2026-12-11 10:03:30");
    ASSERT_TRUE(open_by_number("1234"));
    EXPECT_TRUE(drawn(shown_amount(4000)));

    // A minute later the stay crosses the unit boundary (63 → 64 minutes) with the dialog open.
    clock::advance(60'000);
    fresh_frames();
    EXPECT_TRUE(drawn(shown_amount(6000)));
    EXPECT_FALSE(drawn(shown_amount(4000)));

    press("출차 (Enter)");
    const Park out = reread(car);
    EXPECT_EQ(out.status, ParkStatus::Out);
    EXPECT_EQ(out.park_min, 64);
    EXPECT_EQ(out.fee_after, 6000);
    EXPECT_FALSE(out.out_manual);
    EXPECT_FALSE(app().ui.dialog);
}

TEST_F(ExitRoadFramesTest, EachDiscountKindChangesTheAmountAsTheFeeRulesSayAndIsStoredAsShown) {
    // At 10:00: 공예관 has a full kind and a certificate kind, 패션 a voucher sheet of an hour.
    const struct {
        const char* store;
        const char* in_at;
        std::int64_t minutes;
        std::vector<std::string> steps;  // labels to click; "minutes=N" types into the minutes box
        std::vector<AppliedDiscount> applied;
        const char* full_reason;
    } cases[] = {
        {"공예관", "2026-12-11 08:00:00", 120, {"업무협의 (전액)"}, {{"업무협의", true, 0}}, ""},
        {"공예관", "2026-12-11 08:00:00", 120, {"minutes=45", "확인증 …분"}, {{"확인증", false, 45}}, ""},
        {"공예관", "2026-12-11 08:00:00", 120, {"60", "확인증 …분"}, {{"확인증", false, 60}}, ""},
        {"패션", "2026-12-11 07:45:00", 135, {"할인권 1시간", "할인권 1시간 ×1"},
         {{"할인권 1시간", false, 60}, {"할인권 1시간", false, 60}}, ""},
        {"패션", "2026-12-11 07:45:00", 135, {"할인권 1시간", "할인권 1시간 ×1", "−"},
         {{"할인권 1시간", false, 60}}, ""},
        {"공예관", "2026-12-11 08:00:00", 120, {"전액 할인", "기타"}, {{"전액 할인(기타)", true, 0}}, "기타"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps.back());
        const std::string last4 = std::to_string(2000 + n++);
        const Park car = park_car(last4, c.in_at, c.store);
        const FeePolicy policy = store_named(c.store).policy;
        ASSERT_TRUE(open_by_number(last4));
        EXPECT_TRUE(drawn(shown_amount(compute_fee(policy, c.minutes, {}).fee_after)));

        for (const std::string& step : c.steps) {
            if (step.starts_with("minutes=")) {
                type_into("minutes", step.substr(8));
            } else {
                press(step);
            }
        }
        fresh_frames();
        ASSERT_TRUE(dialog<ExitDialog>());
        EXPECT_EQ(dialog<ExitDialog>()->discounts, c.applied);
        const FeeResult fee = compute_fee(policy, c.minutes, c.applied);
        EXPECT_TRUE(drawn(shown_amount(fee.fee_after))) << fee.fee_after;

        press("출차 (Enter)");
        const Park out = reread(car);
        EXPECT_EQ(out.status, ParkStatus::Out);
        EXPECT_EQ(out.park_min, c.minutes);
        EXPECT_EQ(out.fee_before, fee.fee_before);
        EXPECT_EQ(out.discount_amt, fee.discount_amt);
        EXPECT_EQ(out.fee_after, fee.fee_after);
        EXPECT_EQ(out.discounts, c.applied);
        EXPECT_EQ(out.full_reason, c.full_reason);
    }
}

TEST_F(ExitRoadFramesTest, AFullDiscountIsRefusedUntilItsReasonIsChosen) {
    const Park car = park_car("1234", "2026-12-11 08:00:00");
    ASSERT_TRUE(open_by_number("1234"));
    press("전액 할인");
    fresh_frames();
    EXPECT_TRUE(drawn("problem:전액 할인 사유를 골라 주세요"));

    press("출차 (Enter)");
    press("출차 + 영수증");
    win().press(Key::Enter);
    win().frames(2);
    ASSERT_TRUE(dialog<ExitDialog>());
    EXPECT_EQ(reread(car).status, ParkStatus::In);

    press("사장 지시");
    fresh_frames();
    EXPECT_FALSE(drawn("problem:전액 할인 사유를 골라 주세요"));
    EXPECT_TRUE(drawn(shown_amount(0)));
    press("출차 (Enter)");
    EXPECT_EQ(reread(car).full_reason, "사장 지시");
    EXPECT_EQ(reread(car).fee_after, 0);
}

TEST_F(ExitRoadFramesTest, AReasonLeftBehindByClearingOrAStoreChangeIsNotSaved) {
    const struct {
        std::vector<std::string> steps;
        bool full;
    } cases[] = {
        {{"전액 할인", "기타", "할인 지우기"}, false},
        {{"전액 할인", "기타", "할인 지우기", "업무협의 (전액)"}, true},
        // Another store empties the discounts but leaves the flag and the chosen reason.
        {{"전액 할인", "기타", "패션"}, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps.back());
        const std::string last4 = std::to_string(3000 + n++);
        const Park car = park_car(last4, "2026-12-11 08:00:00");
        ASSERT_TRUE(open_by_number(last4));
        for (const std::string& step : c.steps) press(step);
        ASSERT_TRUE(dialog<ExitDialog>());
        EXPECT_EQ(dialog<ExitDialog>()->full_reason, "기타");

        press("출차 (Enter)");
        const Park out = reread(car);
        EXPECT_EQ(out.status, ParkStatus::Out);
        EXPECT_EQ(out.full_reason, "");
        EXPECT_EQ(out.full_discount, c.full);
        EXPECT_EQ(audit_count(car, "전액 할인"), c.full ? 1 : 0);
        for (const ParkHistoryRow& row : store().park_history(car.id)) EXPECT_NE(row.reason, "기타") << row.what;
    }
}

TEST_F(ExitRoadFramesTest, EnterSettlesOnceAndOnlyWhileNoFieldHasTheFocus) {
    const Park car = park_car("1234", "2026-12-11 09:00:00");
    ASSERT_TRUE(open_by_number("1234"));

    // The Enter that opened the dialog, held: its repeats settle nothing.
    for (int i = 0; i < 3; ++i) {
        win().press(Key::Enter, true);
        win().frame();
    }
    ASSERT_TRUE(dialog<ExitDialog>());

    // Enter in the time field leaves the field and settles nothing.
    press("exit_time");
    win().press(Key::Enter);
    win().frames(2);
    ASSERT_TRUE(dialog<ExitDialog>());
    EXPECT_EQ(reread(car).status, ParkStatus::In);

    // With nothing focused a fresh press settles, and the held key adds nothing more.
    win().press(Key::Enter);
    win().frame();
    for (int i = 0; i < 5; ++i) {
        win().press(Key::Enter, true);
        win().frame();
    }
    EXPECT_EQ(reread(car).status, ParkStatus::Out);
    EXPECT_EQ(audit_count(car, "출차"), 1);

    // Settling again is never confirmed by Enter.
    ExitDialog* again = open_exit(reread(car), ExitMode::Resettle);
    again->settle_reason = "할인 빠뜨림";
    win().frame();
    win().press(Key::Enter);
    win().frames(2);
    EXPECT_TRUE(dialog<ExitDialog>());
    EXPECT_EQ(audit_count(car, "다시 정산"), 0);
}

TEST_F(ExitRoadFramesTest, CorrectionsStartedFromTheDialogWriteTheirAuditRows) {
    const struct {
        std::vector<std::string> opening;  // clicks in the exit dialog
        const char* chip;                  // a reason chip of the reason dialog, or none
        const char* typed;                 // a reason typed instead, or none
        const char* new_time;              // the entry time typed over the old one, or none
        const char* what;
        const char* reason;
        const char* before;
        const char* after;
    } cases[] = {
        {{"더 보기", "입차 시각 고침"}, "시각 잘못 넣음", nullptr, "0830", "입차 시각 고침", "시각 잘못 넣음",
         "2026-12-11 09:00:00", "2026-12-11 08:30:00"},
        {{"더 보기", "입차 취소"}, nullptr, "손님이 그냥 감", nullptr, "입차 취소", "손님이 그냥 감", "주차 중",
         "입차 취소"},
        {{"패션", "매장만 바꾸기"}, "손님이 매장을 옮김", nullptr, nullptr, "매장 변경", "손님이 매장을 옮김", "공예관",
         "패션"},
        // A location is stored at once, without a reason.
        {{"더 보기", "위치 바꾸기", "보 보안실"}, nullptr, nullptr, nullptr, "위치 변경", "", "", "보"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string last4 = std::to_string(4000 + n++);
        const Park car = park_car(last4, "2026-12-11 09:00:00");
        ASSERT_TRUE(open_by_number(last4));
        for (const std::string& step : c.opening) press(step);
        win().frames(2);

        if (c.chip || c.typed) {
            ReasonDialog* reason = dialog<ReasonDialog>();
            ASSERT_TRUE(reason);
            // Without a reason "확인" does nothing.
            press("확인");
            ASSERT_TRUE(dialog<ReasonDialog>());
            if (c.new_time) {
                EXPECT_EQ(dialog<ReasonDialog>()->time_text, "0900");
                press("new_time");
                win().press(Key::End);
                win().frame();
                for (int i = 0; i < 4; ++i) {  // a frame between presses, or the key counts as held
                    win().press(Key::Backspace);
                    win().frames(2);
                }
                win().type(c.new_time);
                win().frame();
            }
            if (c.chip) press(c.chip);
            if (c.typed) type_into("reason_text", c.typed);
            press("확인");
            win().frames(2);
            EXPECT_FALSE(app().ui.dialog);
        }

        const std::vector<ParkHistoryRow> rows = store().park_history(car.id);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.back().what, c.what);
        EXPECT_EQ(rows.back().reason, c.reason);
        EXPECT_EQ(rows.back().before, c.before);
        EXPECT_EQ(rows.back().after, c.after);
    }
}

// In a 900-high window the dialog is as high as its rows with room kept for
// those that may open: each row opens in view with nothing scrolled or moved,
// and a correction, which opens few rows, has no gap above its buttons.
TEST_F(ExitRoadFramesTest, TheDialogIsAsHighAsItsRowsCanGrowAndRowsOpenInView) {
    park_car("1234", "2026-12-11 09:00:00");
    set_now("2026-12-11 10:30:00");
    ASSERT_TRUE(open_by_number("1234"));
    fresh_frames();
    const std::string confirm = "출차 (Enter)";
    const ImRect first_confirm = rect_of(confirm);
    const ImRect first_dialog = dialog_rect();
    const ImRect first_chip = rect_of("공예관");
    for (const char* label : {"전액 할인", "10분 전", "더 보기", "위치 바꾸기"}) {
        press(label);
        fresh_frames(2);
        EXPECT_EQ(rect_of(confirm).Min.y, first_confirm.Min.y) << label;
        EXPECT_EQ(dialog_rect().Min.y, first_dialog.Min.y) << label;
        EXPECT_EQ(dialog_rect().Max.y, first_dialog.Max.y) << label;
        EXPECT_EQ(rect_of("공예관").Min.y, first_chip.Min.y) << label;  // nothing scrolled
    }
    ASSERT_TRUE(drawn("없음"));
    EXPECT_LT(rect_of("없음").Max.y, first_confirm.Min.y);
    win().press(Key::Escape);
    win().frames(2);

    // A handed-over car's correction: the rows end close above the buttons.
    const Park handed = park_car("5678", "2026-12-11 09:00:00");
    ASSERT_TRUE(store().close_day("2026-12-11", true));
    app().refresh_lists();
    open_exit(reread(handed), ExitMode::Correction);
    fresh_frames(3);
    ASSERT_TRUE(drawn("ledger_amount"));
    ASSERT_TRUE(drawn("닫기"));
    const float gap = rect_of("닫기").Min.y - rect_of("ledger_amount").Max.y;
    EXPECT_LT(gap, 120.0f);
    EXPECT_LT(dialog_rect().GetHeight(), first_dialog.GetHeight());
}

}  // namespace
}  // namespace pomi
