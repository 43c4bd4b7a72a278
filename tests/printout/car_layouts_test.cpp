// Entry ticket, receipt and parking list of fixed records at a fixed time.
#include <gtest/gtest.h>

#include <limits>

#include "core/src/clock.h"
#include "printout/car_layouts.h"
#include "printout_text.h"

namespace pomi {
namespace {

using testing::kDashes;
using testing::lines_of;
using testing::spaces;
using Lines = std::vector<std::string>;

const ShopTexts kShop{"포미 주차장", "전화 02-123-4567"};
// Every printout with both shop texts ends this way: an empty line, the second text, then the
// first in bold.
const Lines kTrailer{"L-- ", "L-- 전화 02-123-4567", "LB- 포미 주차장"};

Lines with_trailer(Lines lines) {
    lines.insert(lines.end(), kTrailer.begin(), kTrailer.end());
    return lines;
}

Park settled_car() {
    Park p;
    p.id = 57;
    p.last4 = "1234";
    p.plate = "12가1234";
    p.status = ParkStatus::Out;
    p.store_name = "공예관";
    p.loc_short = "B1";
    p.in_at = "2024-03-05 09:07:33";
    p.out_at = "2024-03-05 11:37:10";
    p.park_min = 150;
    p.fee_base = 2000;
    p.fee_extra = 4000;
    p.discount_amt = 3000;
    p.fee_after = 3000;
    p.discounts = {{"영수증", false, 60}, {"영수증", false, 60}, {"확인증", false, 30}};
    return p;
}

class CarLayouts : public ::testing::Test {
protected:
    // The fixed time gives the receipt's issue line as 11:40 with the seconds dropped. TearDown
    // puts the system clock back for later tests.
    void SetUp() override { clock::set_fixed(*clock::wall_from_local("2024-03-05 11:40:09")); }
    void TearDown() override { clock::use_system(); }
};

TEST_F(CarLayouts, EntryTicket) {
    Park car = settled_car();
    // Lines are 42 columns, each Hangul syllable counting two, and values end at column 42. For
    // example, 매장 (4) + 32 spaces + 공예관 (6) = 42, and 입차 (4) + 22 + the 16 of "2024-03-05 09:07" =
    // 42.
    EXPECT_EQ(lines_of(layout_entry_ticket(car, kShop)), with_trailer({
                                                             "CBD 입 차 표",
                                                             "L-- ",
                                                             "CBD 티켓 57",
                                                             "CBD 1234",
                                                             kDashes,
                                                             "L-- 매장" + spaces(32) + "공예관",
                                                             "L-- 위치" + spaces(36) + "B1",
                                                             "L-- 입차" + spaces(22) + "2024-03-05 09:07",
                                                         }));
    // An empty location drops the location line, so the body has 7 lines and the entry line moves
    // to index 6.
    car.loc_short = "";
    const Lines without_location = lines_of(layout_entry_ticket(car, kShop));
    ASSERT_EQ(without_location.size(), 7u + kTrailer.size());
    EXPECT_EQ(without_location[6], "L-- 입차" + spaces(22) + "2024-03-05 09:07");
}

// Minutes print as hours and minutes: 150 gives "2시간 30분", a 60-minute entry "1시간" and 30 gives
// "30분". Money gets thousands commas and 원, so 기본 요금 (9) + 26 + "2,000원" (7) = 42.
TEST_F(CarLayouts, ReceiptWithVoucherSheets) {
    EXPECT_EQ(lines_of(layout_receipt(settled_car(), kShop, false)),
              with_trailer({
                  "CBD 영 수 증",
                  "L-- ",
                  "L-- 발행 2024-03-05 11:40",
                  kDashes,
                  "LB- 차량번호" + spaces(26) + "12가1234",
                  "L-- 티켓 번호" + spaces(31) + "57",
                  "L-- 매장" + spaces(32) + "공예관",
                  "L-- 입차" + spaces(22) + "2024-03-05 09:07",
                  "L-- 출차" + spaces(22) + "2024-03-05 11:37",
                  "L-- 주차 시간" + spaces(23) + "2시간 30분",
                  kDashes,
                  "L-- 기본 요금" + spaces(26) + "2,000원",
                  "L-- 추가 요금" + spaces(26) + "4,000원",
                  "L-- 할인" + spaces(30) + "-3,000원",
                  "L--   · 영수증 1시간",
                  "L--   · 영수증 1시간",
                  "L--   · 확인증 30분",
                  kDashes,
                  "LBD 받은 돈" + spaces(28) + "3,000원",
              }));
}

TEST_F(CarLayouts, ReceiptVariants) {
    // Reissued, full discount of nothing, exit time typed by hand.
    Park full = settled_car();
    full.out_manual = true;
    full.full_discount = true;
    full.discount_amt = 0;
    full.fee_after = 0;
    full.discounts = {{"VIP", true, 0}};
    // The third argument marks a reissue, which adds "(재발행)" to the title.
    const Lines reissued = lines_of(layout_receipt(full, {}, true));
    EXPECT_EQ(reissued[0], "CBD 영 수 증 (재발행)");
    // A hand-typed exit changes the label to "출차(지정)" (10 columns): 10 + 16 + 16 = 42.
    EXPECT_EQ(reissued[8], "L-- 출차(지정)" + spaces(16) + "2024-03-05 11:37");
    // A full discount prints its discount line even at zero, as "-0원", and the entry shows "(전액)"
    // in place of its minutes.
    EXPECT_EQ(reissued[13], "L-- 할인" + spaces(34) + "-0원");
    EXPECT_EQ(reissued[14], "L--   · VIP (전액)");
    EXPECT_EQ(reissued.back(), "L-- ");  // empty shop texts: one empty line

    // No discount amount and no full discount: no discount lines even with entries.
    Park plain = settled_car();
    plain.discount_amt = 0;
    const Lines no_discount = lines_of(layout_receipt(plain, {}, false));
    // With a zero amount and no full discount, the discount line and its entries go. What is left
    // is 15 lines plus the single empty line for empty shop texts, with the dashes now at index
    // 13.
    EXPECT_EQ(no_discount.size(), 15u + 1u);
    EXPECT_EQ(no_discount[13], kDashes);

    // Laid out before an exit: empty exit value, stored fees as they are.
    Park parked = settled_car();
    parked.out_at.reset();
    parked.park_min = 0;
    const Lines open = lines_of(layout_receipt(parked, {}, false));
    // With no exit the value is empty, but the spaces still reach column 42 (4 + 38). park_min 0
    // prints as "0분".
    EXPECT_EQ(open[8], "L-- 출차" + spaces(38));
    EXPECT_EQ(open[9], "L-- 주차 시간" + spaces(30) + "0분");

    // A plate of 33 columns follows its label after a space; one of 34 goes below it, ending at column 42.
    Park wide = settled_car();
    // A 33-column plate fits after "차량번호 ": 8 + 1 + 33 = 42. At 34 it would reach 43, so it moves
    // to its own line after 8 spaces and ends at column 42.
    wide.plate = std::string(33, '9');
    EXPECT_EQ(lines_of(layout_receipt(wide, {}, false))[4], "LB- 차량번호 " + std::string(33, '9'));
    wide.plate = std::string(34, '9');
    const Lines wider = lines_of(layout_receipt(wide, {}, false));
    EXPECT_EQ(wider[4], "LB- 차량번호");
    EXPECT_EQ(wider[5], "LB- " + spaces(8) + std::string(34, '9'));
    EXPECT_EQ(wider[6], "L-- 티켓 번호" + spaces(31) + "57");
}

// Store names are cut to six columns, so "Fashion" becomes "Fas" and 외부주차장 becomes 외부주. A car
// without an exit shows "13:00-". The amount shows 할인 when there is a discount and 전액 for a full
// discount. The total is 3,000 + 12,000 + 0 = 15,000 for 3 cars.
TEST_F(CarLayouts, ParkList) {
    Park a = settled_car();
    Park b = settled_car();
    b.last4 = "0007";
    b.store_name = "Fashion";
    b.in_at = "2024-03-05 13:00:00";
    b.out_at.reset();
    b.discount_amt = 0;
    b.fee_after = 12000;
    Park c = settled_car();
    c.last4 = "9999";
    c.store_name = "외부주차장";
    c.in_at = "2024-03-05";  // a bare date is printed whole
    c.full_discount = true;
    c.fee_after = 0;
    EXPECT_EQ(lines_of(layout_park_list("2024-03-05", {a, b, c}, kShop)),
              with_trailer({
                  "CBD 주차 내역",
                  "CB- 2024-03-05",
                  kDashes,
                  "L-- 번호  매장    입차-출차            받은 돈",
                  kDashes,
                  "L-- 1234  공예관  09:07-11:37       할인 3,000",
                  "L-- 0007  Fas     13:00-                12,000",
                  "L-- 9999  외부주  2024-03-05-11:37      전액 0",  // a wide time: the amount keeps the line
                  kDashes,
                  "LB- 3대" + spaces(31) + "15,000원",
              }));
}

// Empty rows leave two dash lines side by side and a 0대 / 0원 total. Empty shop texts end it with
// one empty line.
TEST_F(CarLayouts, EmptyParkList) {
    EXPECT_EQ(lines_of(layout_park_list("2024-03-05", {}, {})), (Lines{
                                                                   "CBD 주차 내역",
                                                                   "CB- 2024-03-05",
                                                                   kDashes,
                                                                   "L-- 번호  매장    입차-출차            받은 돈",
                                                                   kDashes,
                                                                   kDashes,
                                                                   "LB- 0대" + spaces(36) + "0원",
                                                                   "L-- ",
                                                               }));
}

TEST_F(CarLayouts, ParkListTotalStopsAtTheLimit) {
    Park rich = settled_car();
    rich.fee_after = std::numeric_limits<std::int64_t>::max();
    const Lines lines = lines_of(layout_park_list("2024-03-05", {rich, rich}, {}));
    // Two int64 maximum fees would overflow, so the total stops at the maximum. Size − 2 skips the
    // trailing empty line, and 3 + 12 + 27 = 42 columns.
    EXPECT_EQ(lines[lines.size() - 2], "LB- 2대" + spaces(12) + "9,223,372,036,854,775,807원");
}

}  // namespace
}  // namespace pomi
