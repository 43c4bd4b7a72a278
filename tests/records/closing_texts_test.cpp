// The closing screen's sums and lines, which every frame recomputes from the
// loaded report.
#include "records/closing_texts.h"

#include <gtest/gtest.h>

namespace pomi {
namespace {

// Builds a store row with out exits and one more entry than exits. The discount is 1000 and
// fee_before is fee_after + 1000, except when fee_after is INT64_MAX, where fee_before stays at
// that value so the helper cannot overflow.
StoreSummary store(std::int64_t out, std::int64_t avg, std::int64_t max, std::int64_t after) {
    StoreSummary s;
    s.name = "s";
    s.in_cnt = out + 1;
    s.out_cnt = out;
    s.fee_before = after == INT64_MAX ? after : after + 1000;
    s.discount_amt = 1000;
    s.fee_after = after;
    s.discount_cnt = 1;
    s.full_cnt = 0;
    s.avg_min = avg;
    s.max_min = max;
    return s;
}

TEST(ClosingTexts, StoreTotalsWeighTheAveragesByExits) {
    // Entries are 4 + 2 + 1 = 7 and exits 3 + 1 + 0 = 4. fee_before is 7000 + 3000 + 1000 = 11000
    // and discounts are 3 × 1000. The store with no exits carries no weight in the average.
    const StoreTotals t = store_totals({store(3, 10, 40, 6000), store(1, 20, 25, 2000), store(0, 0, 0, 0)});
    EXPECT_EQ(t.in_cnt, 7);
    EXPECT_EQ(t.out_cnt, 4);
    EXPECT_EQ(t.fee_after, 8000);
    EXPECT_EQ(t.fee_before, 11000);
    EXPECT_EQ(t.discount_amt, 3000);
    EXPECT_EQ(t.avg_min, 12);  // (3 × 10 + 1 × 20) / 4, truncated
    EXPECT_EQ(t.max_min, 40);
    // An empty list gives default totals, with no exits to divide by.
    EXPECT_EQ(store_totals({}), StoreTotals{});
    // Sums stop at the ends of the 64-bit range instead of wrapping.
    EXPECT_EQ(store_totals({store(1, 1, 1, INT64_MAX), store(1, 1, 1, 5)}).fee_after, INT64_MAX);
}

TEST(ClosingTexts, WeekdaysCountOnlyDaysWithExits) {
    // The Monday rows give 2 days, 2 + 1 = 3 exits and 5000 + 2000 = 7000 won. The Tuesday row has
    // no exits and the 13th-month row is no date, so neither reaches a weekday.
    const std::vector<DayTotals> days = {
        {"2026-12-07", 3, 2, 0, 0, 5000, 0, 0},  // Monday
        {"2026-12-14", 1, 1, 0, 0, 2000, 0, 0},  // Monday
        {"2026-12-08", 4, 0, 0, 0, 0, 0, 0},     // Tuesday, entries only
        {"2026-13-01", 1, 1, 0, 0, 9000, 0, 0},  // not a date
        {"2026-12-13", 1, 1, 0, 0, 1001, 0, 0},  // Sunday
    };
    const auto stats = weekday_stats(days);
    // Index 0 is Monday and index 6 is Sunday.
    EXPECT_EQ(stats[0], (WeekdayStat{2, 3, 7000}));
    EXPECT_EQ(stats[1], WeekdayStat{});
    EXPECT_EQ(stats[6], (WeekdayStat{1, 1, 1001}));
    // The average is per counted day, 7000 / 2 = 3500, written with a thousands separator. A
    // weekday with no days shows "-".
    EXPECT_EQ(weekday_average_text(stats[0]), "3,500");
    EXPECT_EQ(weekday_average_text(stats[1]), "-");

    // active_days keeps the entries-only row and the bad date too, so the fee sum is 5000 + 2000 +
    // 0 + 9000 + 1001 = 17001. A row of all zeros is dropped.
    const std::vector<const DayTotals*> shown = active_days(days);
    EXPECT_EQ(shown.size(), 5u);
    EXPECT_EQ(days_total(shown).fee_after, 17001);
    EXPECT_TRUE(active_days({{"2026-12-09", 0, 0, 0, 0, 0, 0, 0}}).empty());
    EXPECT_EQ(day_label("2026-12-07"), "12-07 (월)");
}

TEST(ClosingTexts, HourBarsAreScaledToTheBusiestCount) {
    // The scale is the busiest count, 10 here. A bar's width is count / scale of the full width,
    // so 5 gives 110 of 220.
    const std::vector<HourCount> hours = {{5, 0, 9, 0}, {10, 3, 14, 12000}};
    const std::int64_t scale = hour_scale(hours);
    EXPECT_EQ(scale, 10);
    EXPECT_FLOAT_EQ(hour_bar_width(5, scale, 220.0f), 110.0f);
    EXPECT_FLOAT_EQ(hour_bar_width(0, scale, 220.0f), 0.0f);
    // An empty list gives a scale of 1, not 0, and a lone count of 1 fills the whole width.
    EXPECT_EQ(hour_scale({}), 1);
    EXPECT_FLOAT_EQ(hour_bar_width(1, hour_scale({{1, 0, 3, 0}}), 220.0f), 220.0f);
    EXPECT_EQ(hour_label(9), "09시");
    EXPECT_EQ(hour_label(14), "14시");
    EXPECT_EQ(hour_figures(hours[1]), "입 10 · 출 3 · 12,000원");
}

TEST(ClosingTexts, LinesOfCarsClosingsAndCorrections) {
    Park car;
    car.id = 17;
    car.last4 = "1234";
    car.store_name = "공예관";
    car.in_at = "2026-12-10 08:05:00";
    car.biz_in = "2026-12-10";
    car.fee_before = 8000;
    car.fee_after = 6000;
    car.full_reason = "업무";
    // The line holds last4, the ticket id, the store and the HH:MM of in_at. The location is added
    // only once loc_short is set.
    EXPECT_EQ(close_day_car_line(car), "1234  티켓 17 · 공예관 · 08:05 입차");
    car.loc_short = "B2";
    EXPECT_EQ(close_day_car_line(car), "1234  티켓 17 · 공예관 · 08:05 입차 · B2");
    EXPECT_EQ(handover_dialog_line(car), "티켓 17 · 공예관 · 08:05 입차 (2026-12-10)");
    EXPECT_EQ(handover_waiting_line(car), "티켓 17 · 공예관 · 08:05 입차 — 보정 기다림");
    // The full-discount line shows the reason when there is one, and fee_before (8,000) rather
    // than fee_after.
    EXPECT_EQ(full_discount_line(car), "1234 티켓17 · 공예관 · 업무 · 8,000원");
    car.full_reason = "";  // a store's own full-discount kind
    EXPECT_EQ(full_discount_line(car), "1234 티켓17 · 공예관 · 8,000원");
    car.full_reason = "업무";
    // Without out_at the exit time is blank, which leaves two spaces before 출차.
    EXPECT_EQ(corrected_line(car), "1234  티켓 17 · 공예관 ·  출차 · 6,000원");  // no exit time
    car.out_at = "2026-12-11 09:30:00";
    EXPECT_EQ(corrected_line(car), "1234  티켓 17 · 공예관 · 09:30 출차 · 6,000원");
    // An in_at without a time part gives a blank time the same way.
    car.in_at = "2026-12-10";  // too short for a time of day
    EXPECT_EQ(handover_waiting_line(car), "티켓 17 · 공예관 ·  입차 — 보정 기다림");
    // The handover title adds fee_after of the corrected cars (2 × 6000). The full-discount title
    // adds their fee_before (2 × 8000).
    EXPECT_EQ(handover_title(1, {car, car}), "보안실 인계 1대 · 보정 2대 (12,000원)");
    EXPECT_EQ(full_discount_title({car, car}), "전액 할인 2건 · 안 받은 돈 16,000원");

    // The weekday comes from the date, and the flag switches to the re-confirm wording used when
    // the day was closed before.
    EXPECT_EQ(close_day_title("2026-12-11", false), "2026-12-11 (금) 영업 마감");
    EXPECT_EQ(close_day_title("2026-12-11", true), "2026-12-11 (금) 마감 다시 확정");
    EXPECT_EQ(close_day_button(0), "마감 확정 + 요약 인쇄 (Enter)");
    EXPECT_EQ(close_day_button(3), "보안실로 3대 넘기고 마감 (Enter)");
    // A handover count of 0 leaves out the handover part.
    EXPECT_EQ(day_closed_text("2026-12-11", {1, 3}), "2026-12-11 마감 1판 · 보안실 인계 3대");
    EXPECT_EQ(day_closed_text("2026-12-11", {2, 0}), "2026-12-11 마감 2판");

    // The time is cut to MM-DD HH:MM, followed by last4, what, before → after and reason.
    EXPECT_EQ(correction_line({"2026-12-11 10:20:00", "1234", "입차 시각", "08:00", "08:10", "착오"}),
              "12-11 10:20 1234 · 입차 시각 · 08:00 → 08:10 · 착오");
    // Parts left empty (no car, nothing before) are left out with their separators.
    EXPECT_EQ(correction_line({"2026-12-11 21:05:00", "", "요금 정책 저장", "", "공예관", ""}),
              "12-11 21:05 · 요금 정책 저장 · 공예관");
    // Amounts inside before and after get thousands separators, and the after text's trailing
    // "할인[]" part does not appear.
    EXPECT_EQ(correction_line({"2026-12-11 21:05:00", "1234", "다시 정산", "공예관 · 12000원",
                               "공예관 · 90분 · 15000원 → 1000원 · 할인[]", ""}),
              "12-11 21:05 1234 · 다시 정산 · 공예관 · 12,000원 → 공예관 · 90분 · 15,000원 → 1,000원");
}

TEST(ClosingTexts, TheDifferenceLineShowsOnlyAChangeWithItsSign) {
    // The closing holds edition 1, its time, 8000 won taken and 2 cars handed over.
    const ClosingInfo closed{1, "2026-12-11 21:05:00", 8000, 2};
    EXPECT_EQ(closing_status_text(closed), "마감함 · 1판 · 12-11 21:05 · 그때 받은 돈 8,000원 · 보안실 인계 2대");
    // No line appears while the present fee_after sum equals the closed 8000. A sum of 8000 + 4500
    // shows "+4,500" unsigned, and a sum of 5000 shows "-3,000".
    EXPECT_FALSE(closing_difference_line(closed, {store(1, 1, 1, 8000)}));
    EXPECT_EQ(*closing_difference_line(closed, {store(1, 1, 1, 8000), store(1, 1, 1, 4500)}),
              "마감 때 8,000원 → 보정·고침 뒤 12,500원 (차이 4,500원) — '마감 다시 확정'으로 굳히세요");
    EXPECT_EQ(*closing_difference_line(closed, {store(1, 1, 1, 5000)}),
              "마감 때 8,000원 → 보정·고침 뒤 5,000원 (차이 -3,000원) — '마감 다시 확정'으로 굳히세요");
}

TEST(ClosingTexts, CarsToHandOverAreThoseOfTheDateAndEarlier) {
    std::vector<Park> parked(3);
    parked[0].biz_in = "2026-12-12";
    parked[1].biz_in = "2026-12-11";
    parked[2].biz_in = "2026-12-09";
    // Cars whose business day is the date or earlier are kept in input order, so the 12-12 car is
    // left out and the 12-11 car comes first. cars_of_day matches the date exactly.
    const std::vector<Park> cars = cars_to_hand_over(parked, "2026-12-11");
    ASSERT_EQ(cars.size(), 2u);
    EXPECT_EQ(cars[0].biz_in, "2026-12-11");
    EXPECT_EQ(cars_of_day(parked, "2026-12-09").size(), 1u);
    // The note's wording differs between no cars left and some.
    EXPECT_EQ(close_day_note(0), "남은 차가 없어요. 그날 숫자를 굳히고 요약을 영수증으로 뽑을 수 있어요.");
    EXPECT_EQ(close_day_note(2),
              "아직 안 나간 차 2대는 '보안실 인계'로 넘겨요. 보안실 장부를 보고 나중에 보정하면 이 날 마감에 더해져요.");
}

}  // namespace
}  // namespace pomi
