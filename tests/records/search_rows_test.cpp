// The texts of a row of the search results.
#include "records/search_rows.h"

#include <gtest/gtest.h>

#include "core/src/text.h"
#include "printout/stamp_cuts.h"

namespace pomi {
namespace {

// A settled exit whose duration is given apart from its times, so the duration text can be tested
// on its own.
Park settled_car(std::int64_t minutes) {
    Park p;
    p.id = 37;
    p.status = ParkStatus::Out;
    p.in_at = "2026-12-11 08:05:00";
    p.out_at = "2026-12-11 09:06:00";
    p.park_min = minutes;
    p.fee_before = 12000;
    p.discount_amt = 2000;
    p.fee_after = 10000;
    return p;
}

TEST(SearchRow, SettledExitShowsItsTimesDurationAndAmounts) {
    const SearchRow row = search_row(settled_car(61));
    EXPECT_EQ(row.ticket, "37");
    EXPECT_EQ(row.entry, "12-11 08:05");
    EXPECT_EQ(row.exit, "12-11 09:06");
    EXPECT_EQ(row.parked, "1시간 1분");
    EXPECT_EQ(row.before, "12,000");
    EXPECT_EQ(row.discount, "2,000");
    EXPECT_EQ(row.after, "10,000");
    EXPECT_EQ(row.status, "출차");
    EXPECT_TRUE(row.settled);
    // 61 minutes gives hours and minutes, 59 gives minutes alone, and 60 drops the zero minutes.
    EXPECT_EQ(search_row(settled_car(59)).parked, "59분");
    EXPECT_EQ(search_row(settled_car(60)).parked, "1시간");
}

TEST(SearchRow, UnsettledRecordsShowNoDurationNoExitAndAreMarked) {
    for (ParkStatus status : {ParkStatus::In, ParkStatus::Void, ParkStatus::Handover}) {
        Park p = settled_car(90);
        p.status = status;
        p.out_at.reset();
        // The amounts are zeroed, yet the after cell must still show 0 rather than blank, unlike
        // the duration and the exit.
        p.fee_before = p.discount_amt = p.fee_after = 0;
        const SearchRow row = search_row(p);
        EXPECT_EQ(row.parked, "");
        EXPECT_EQ(row.exit, "");
        EXPECT_EQ(row.after, "0");
        EXPECT_FALSE(row.settled);
        EXPECT_EQ(row.status, park_status_label(status));
    }
}

TEST(SearchRow, StatusTextListsDiscountsOrTheFullDiscountAndTheEditMark) {
    Park p = settled_car(60);
    // Names are listed in order, with duplicates kept and no minutes. A full discount replaces the
    // whole list with 전액, and the edit mark always comes last.
    p.discounts = {{"할인권", false, 60}, {"할인권", false, 60}, {"확인증", false, 25}};
    EXPECT_EQ(status_discount_text(p), "출차 · 할인권,할인권,확인증");
    p.edited = true;
    EXPECT_EQ(status_discount_text(p), "출차 · 할인권,할인권,확인증 · ●고침");
    p.full_discount = true;
    EXPECT_EQ(status_discount_text(p), "출차 · 전액 · ●고침");
    p.discounts.clear();
    p.edited = false;
    EXPECT_EQ(status_discount_text(p), "출차 · 전액");
}

TEST(SearchRow, TimeCellsCutMonthToMinuteOrShowNothing) {
    EXPECT_EQ(month_day_minute("2026-12-11 08:05:00"), "12-11 08:05");
    EXPECT_EQ(month_day_minute("2026-12-11 08:05"), "12-11 08:05");
    // A time short by one digit gives an empty cell rather than part of a time.
    EXPECT_EQ(month_day_minute("2026-12-11 08:0"), "");
    EXPECT_EQ(month_day_minute(""), "");
    EXPECT_EQ(month_day_minute("2026년-12-11 08:05"), "");  // the cut would split a character
    EXPECT_EQ(month_day_minute("20261-211 08:0가"), "");
}

// Two lines of a narrow status cell: the status and the correction mark always
// show; only the discounts' names give way, ending in "…".
TEST(SearchRow, AStatusTooWideForItsCellTakesTwoLinesAndKeepsItsMarks) {
    // Each character counts ten units, so a room of 100 holds ten characters. For example, 보안실 인계
    // · ●고침 is 12 characters, 120 wide, and fits on one line only at 200; at 100 the mark moves to
    // the second line.
    const auto width = [](std::string_view text) { return 10.0f * static_cast<float>(char_count(text)); };
    Park car = settled_car(90);
    car.status = ParkStatus::Handover;
    car.edited = true;
    const struct {
        std::vector<std::string> names;
        bool full;
        float room;
        StatusLines want;
    } cases[] = {
        {{}, false, 200, {"보안실 인계 · ●고침", "", false}},
        {{}, false, 100, {"보안실 인계", "●고침", false}},
        {{}, true, 130, {"보안실 인계 · 전액", "●고침", false}},
        {{"할인권", "할인권"}, false, 150, {"보안실 인계", "할인권,할인권 · ●고침", false}},
        {{"할인권 1시간", "할인권 1시간"}, false, 130, {"보안실 인계", "할인권 1시… · ●고침", true}},
    };
    for (const auto& c : cases) {
        car.full_discount = c.full;
        car.discounts.clear();
        // Only the names feed the text, so the other discount fields stay at their defaults.
        for (const std::string& name : c.names) car.discounts.push_back(AppliedDiscount{.name = name});
        const StatusLines lines = status_lines(car, c.room, width);
        EXPECT_EQ(lines.first, c.want.first) << c.room;
        EXPECT_EQ(lines.second, c.want.second) << c.room;
        EXPECT_EQ(lines.cut, c.want.cut) << c.room;
        // Whatever the case, neither line may be wider than the room.
        EXPECT_LE(width(lines.first), c.room);
        EXPECT_LE(width(lines.second), c.room);
    }
}

}  // namespace
}  // namespace pomi
