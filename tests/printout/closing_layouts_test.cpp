// Day summary and week or month summary of fixed rows at a fixed time.
#include <gtest/gtest.h>

#include "core/src/clock.h"
#include "printout/closing_layouts.h"
#include "printout_text.h"

namespace pomi {
namespace {

using testing::kDashes;
using testing::lines_of;
using testing::spaces;
using Lines = std::vector<std::string>;

// With an empty second text the trailer is an empty line then the bold first text, with no line
// for the empty one.
const ShopTexts kShop{"포미 주차장", ""};

StoreSummary store(std::string name, std::int64_t in_cnt, std::int64_t out_cnt, std::int64_t discount,
                   std::int64_t after, std::int64_t full) {
    StoreSummary s;
    s.name = std::move(name);
    s.in_cnt = in_cnt;
    s.out_cnt = out_cnt;
    s.discount_amt = discount;
    s.fee_after = after;
    s.full_cnt = full;
    return s;
}

Park car(std::int64_t id, std::string last4, std::string store_name, std::string in_at,
         std::optional<std::string> out_at, std::int64_t fee_after) {
    Park p;
    p.id = id;
    p.last4 = std::move(last4);
    p.store_name = std::move(store_name);
    p.in_at = std::move(in_at);
    p.out_at = std::move(out_at);
    p.fee_after = fee_after;
    return p;
}

DayTotals day(std::string date, std::int64_t out_cnt, std::int64_t after) {
    DayTotals d;
    d.date = std::move(date);
    d.out_cnt = out_cnt;
    d.fee_after = after;
    return d;
}

class ClosingLayouts : public ::testing::Test {
protected:
    // The fixed clock gives the print time 23:10 on the edition line.
    void SetUp() override { clock::set_fixed(*clock::wall_from_local("2024-03-05 23:10:44")); }
    void TearDown() override { clock::use_system(); }
};

// Totals add the store rows: 12 + 3 in, 10 + 2 out, 8,000 discount, 23,000 + 1,000,000 = 1,023,000
// paid, and 1 full discount. The 16-column name cannot share its line, so its figures go on the
// next line after 12 spaces.
TEST_F(ClosingLayouts, ClosedDayWithEverySection) {
    const std::vector<StoreSummary> stores = {
        store("공예관", 12, 10, 8000, 23000, 1),
        store("패션관매장입니다", 3, 2, 0, 1000000, 0),  // 16 columns: whole on its own line, figures below
    };
    const std::vector<Park> corrected = {
        car(40, "1111", "공예관", "2024-03-05 08:00:00", "2024-03-05 22:15:00", 5000),
        car(41, "2222", "공예관", "2024-03-05 08:30:00", std::nullopt, 3000),
    };
    const std::vector<Park> handed = {car(42, "3333", "패션관", "2024-03-05 19:45:12", std::nullopt, 0)};
    const std::vector<Park> parked = {car(43, "4444", "공예관", "2024-03-05 21:05:00", std::nullopt, 0)};

    // true marks the day closed, and 2 is the edition, which gives the "2판 · 인쇄" line. The
    // corrected total 8,000 is 5,000 + 3,000. A corrected car shows its exit time, and the one
    // without an exit shows spaces there.
    EXPECT_EQ(lines_of(layout_closing_summary("2024-03-05", stores, handed, corrected, parked, true, 2, kShop)),
              (Lines{
                  "CBD 일 마감",
                  "CB- 2024-03-05",
                  "C-- 2판 · 인쇄 2024-03-05 23:10",
                  kDashes,
                  "L-- 매장           입/출      할인     받은 돈",
                  kDashes,
                  "L-- 공예관         12/10     8,000      23,000",
                  "L-- 패션관매장입니다",
                  "L-- " + spaces(12) + "     3/2         0   1,000,000",
                  kDashes,
                  "LB- 합계           15/12     8,000   1,023,000",
                  "LBD 받은 돈 합계" + spaces(19) + "1,023,000원",
                  "L-- 전액 할인" + spaces(30) + "1건",
                  kDashes,
                  "LB- 마감 보정(보안실) 2대 · 8,000원",
                  "L--  1111 티켓40" + spaces(17) + "22:15 5,000원",
                  "L--  2222 티켓41" + spaces(22) + " 3,000원",
                  kDashes,
                  "LB- 보안실 인계 1대 (보정 기다림)",
                  "L--  3333 티켓42 패션관" + spaces(18) + "19:45",
                  kDashes,
                  "LB- 아직 주차 중 1대",
                  "L--  4444 티켓43 공예관" + spaces(18) + "21:05",
                  "L-- ",
                  "LB- 포미 주차장",
              }));
}

TEST_F(ClosingLayouts, OpenDayWithoutRows) {
    // Open with edition 0, so there is no edition line. The empty lists add no sections, and the
    // totals print zeros.
    EXPECT_EQ(lines_of(layout_closing_summary("2024-03-05", {}, {}, {}, {}, false, 0, {})),
              (Lines{
                  "CBD 일 마감",
                  "CB- 2024-03-05",
                  kDashes,
                  "L-- 매장           입/출      할인     받은 돈",
                  kDashes,
                  kDashes,
                  "LB- 합계             0/0         0           0",
                  "LBD 받은 돈 합계" + spaces(27) + "0원",
                  "L-- 전액 할인" + spaces(30) + "0건",
                  "L-- ",
              }));
}

// The day of 03-05 has no exits, so it is left out. A store with 0 exits is still listed. Day
// dates are cut from their sixth byte, as "03-04". The total 60,000 is the stores' sum, not the
// days' 60,001.
TEST_F(ClosingLayouts, PeriodSummaryLeavesOutDaysWithoutExits) {
    const std::vector<StoreSummary> stores = {store("공예관", 30, 25, 0, 60000, 0), store("외부", 0, 0, 0, 0, 0)};
    const std::vector<DayTotals> days = {day("2024-03-04", 20, 50000), day("2024-03-05", 0, 0),
                                         day("2024-03-06", 5, 10000), day("03-7", 1, 1)};
    EXPECT_EQ(lines_of(layout_period_summary("주 마감", "3월 4일 (월) ~ 3월 10일 (일)", stores, days, kShop)),
              (Lines{
                  "CBD 주 마감",
                  "CB- 3월 4일 (월) ~ 3월 10일 (일)",
                  kDashes,
                  "L-- 공예관 25대" + spaces(23) + "60,000원",
                  "L-- 외부 0대" + spaces(31) + "0원",
                  kDashes,
                  "LBD 합계" + spaces(30) + "60,000원",
                  kDashes,
                  "L-- 03-04 20대" + spaces(24) + "50,000원",
                  "L-- 03-06 5대" + spaces(25) + "10,000원",
                  "L-- 03-7 1대" + spaces(31) + "1원",  // shorter than five bytes: whole
                  "L-- ",
                  "LB- 포미 주차장",
              }));
}

TEST_F(ClosingLayouts, PeriodWithoutExitsHasNoDayLines) {
    // With no exits on its only day there are no day lines, yet the dashes after the total remain.
    const Lines lines = lines_of(layout_period_summary("월 마감", "2024년 3월", {}, {day("2024-03-01", 0, 0)}, {}));
    EXPECT_EQ(lines, (Lines{"CBD 월 마감", "CB- 2024년 3월", kDashes, kDashes, "LBD 합계" + spaces(35) + "0원", kDashes,
                            "L-- "}));
}

}  // namespace
}  // namespace pomi
