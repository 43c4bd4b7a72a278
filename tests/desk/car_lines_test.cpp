// The texts of cars, stores and history lines in the parking dialogs.
#include "desk/car_lines.h"

#include <gtest/gtest.h>

namespace pomi {
namespace {

// Builds a parked car with fixed id 17, last four digits and plate "1234", and a store name; only
// the entry time and location vary.
Park car(std::string in_at, std::string loc = "") {
    Park p;
    p.id = 17;
    p.last4 = "1234";
    p.plate = "1234";
    p.store_name = "1층 카페";
    p.in_at = std::move(in_at);
    p.loc_short = std::move(loc);
    return p;
}

TEST(CarLinesTest, ParkedTimeAndLocationOfAPickCarRow) {
    const struct {
        const char* in_at;
        const char* loc;
        const char* expected;
    } cases[] = {
        {"2026-12-11 08:01:00", "", "08:01 입차 · 59분"},
        {"2026-12-11 08:00:00", "", "08:00 입차 · 1시간"},
        {"2026-12-11 07:59:00", "B2", "07:59 입차 · 1시간 1분 · B2"},
        {"2026-12-11 09:30:00", "", "09:30 입차 · 0분"},  // entry in the future
        {"garbage", "", " 입차 · 0분"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in_at);
        // Now is 09:00:30 and minutes are whole. 08:01:00 is 59.5 minutes back and shows 59분;
        // 08:00:00 shows 1시간. A future entry clamps to 0분, an unparsable time gives an empty
        // clock, and the location is appended only when set.
        EXPECT_EQ(lookup_match_detail(car(c.in_at, c.loc), "2026-12-11 09:00:30"), c.expected);
    }
    EXPECT_EQ(pick_car_title("1234", 3), "1234 — 주차 중인 차가 3대예요");
}

// The base time becomes hours and minutes from 60 up (90 gives 1시간 30분), while the unit time stays
// in minutes (60분). Fees get thousands separators, and a zero fee shows 0원.
TEST(CarLinesTest, StoreFeeSummaryWritesTheBaseTimeAsADuration) {
    const struct {
        std::int64_t base_min, base_fee, unit_min, unit_fee;
        const char* expected;
    } cases[] = {
        {30, 2000, 30, 2000, "30분 2,000원 · 30분 2,000원"},
        {60, 5000, 10, 1000, "1시간 5,000원 · 10분 1,000원"},
        {90, 0, 15, 500, "1시간 30분 0원 · 15분 500원"},
        {120, 12000, 60, 1500, "2시간 12,000원 · 60분 1,500원"},
    };
    for (const auto& c : cases) {
        FeePolicy policy{.name = "x", .base_min = c.base_min, .base_fee = c.base_fee, .unit_min = c.unit_min,
                         .unit_fee = c.unit_fee, .grace_min = 0, .free_min = 0, .base_always = false,
                         .discounts = {}};
        EXPECT_EQ(store_fee_summary(policy), c.expected);
    }
}

TEST(CarLinesTest, TodaysRecordLineShowsNothingForAMissingExitTime) {
    // A finished car shows its exit clock and fee_after; a cancelled entry shows 입차 취소 where the
    // exit time would be.
    Park out = car("2026-12-11 08:05:00");
    out.status = ParkStatus::Out;
    out.out_at = "2026-12-11 10:40:12";
    out.fee_after = 12345;
    EXPECT_EQ(today_record_line(out), "오늘 이 번호 기록: 08:05 입차 → 10:40 출차 · 1층 카페 · 12,345원");

    Park voided = car("2026-12-11 08:05:00");
    voided.status = ParkStatus::Void;
    EXPECT_EQ(today_record_line(voided), "오늘 이 번호 기록: 08:05 입차 → 입차 취소 · 1층 카페 · 0원");
}

// Each row holds the time, the action, the before and after values, and the reason. The time is
// cut to MM-DD HH:MM, or left empty when too short. An empty before shows only the after value,
// while an empty after with a before shows 없음. Won amounts gain separators, bare full-discount
// numbers gain 원, and a reason is prefixed with 사유.
TEST(CarLinesTest, HistoryLinesShowChangeAndReasonOnlyWhenPresent) {
    const struct {
        ParkHistoryRow row;
        const char* expected;
    } cases[] = {
        {{"2026-12-11 08:30:02", "입차", "", "", ""}, "12-11 08:30 · 입차"},
        {{"2026-12-11 08:30:02", "위치 변경", "", "B2", ""}, "12-11 08:30 · 위치 변경 · B2"},
        {{"2026-12-11 08:30:02", "위치 변경", "B2", "", ""}, "12-11 08:30 · 위치 변경 · B2 → 없음"},
        {{"2026-12-11 08:30:02", "입차", "", "1234 · 패션 ·  · 2026-12-11 08:30:02", ""},
         "12-11 08:30 · 입차 · 1234 · 패션 · 2026-12-11 08:30:02"},
        {{"2026-12-11 10:00:00", "다시 정산", "패션 · 12000원", "패션 · 90분 · 12000원 → 12000원 · 할인[]", "착오"},
         "12-11 10:00 · 다시 정산 · 패션 · 12,000원 → 패션 · 90분 · 12,000원 → 12,000원 · 사유 착오"},
        {{"2026-12-11 10:00:00", "출차", "주차 중", "패션 · 600분 · 1234567원 → 0원 · 할인[확인증 600분]", ""},
         "12-11 10:00 · 출차 · 주차 중 → 패션 · 600분 · 1,234,567원 → 0원 · 할인[확인증 600분]"},
        {{"2026-12-11 10:00:00", "전액 할인", "12000", "0", "직원"},
         "12-11 10:00 · 전액 할인 · 12,000원 → 0원 · 사유 직원"},
        {{"2026-12-11 09:00:00", "입차 시각", "08:30", "08:10", "시각 잘못 넣음"},
         "12-11 09:00 · 입차 시각 · 08:30 → 08:10 · 사유 시각 잘못 넣음"},
        {{"short", "입차 취소", "", "", "두 번 넣음"}, " · 입차 취소 · 사유 두 번 넣음"},
    };
    for (const auto& c : cases) EXPECT_EQ(record_history_line(c.row), c.expected);

    Park p = car("2026-12-11 08:05:00");
    // The ticket line uses the id 17 and the handover status text.
    p.status = ParkStatus::Handover;
    EXPECT_EQ(record_ticket_line(p), "티켓 17 · 보안실 인계");
}

}  // namespace
}  // namespace pomi
