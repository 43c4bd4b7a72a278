/*
 * Checks compute_fee against hand-made tables for the default store policies. It covers the fee
 * before discounts and how discount sheets and full-discount entries lower it. It also covers how
 * free, zero and negative inputs are handled, and that extreme values saturate instead of
 * overflowing. The last test checks the stored texts of DiscountMode.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/src/fee.h"
#include "core/src/plate.h"

namespace pomi {
namespace {

// Both policies come from default_stores in order, so these tests also rest on the values checked
// in plate_test.
FeePolicy p1() { return default_stores()[0]; }  // 공예관: 30/2000, 30/2000, grace 3
FeePolicy p2() { return default_stores()[1]; }  // 패션: 60/5000, 10/1000, grace 3, base_always

// A sheet adds its minutes as a discount. full_entry has its flag set and no minutes, and the
// Discounts cases show it brings fee_after to 0.
AppliedDiscount sheet(std::int64_t minutes) { return {"할인권", false, minutes}; }
AppliedDiscount full_entry() { return {"업무협의", true, 0}; }

TEST(ComputeFee, BeforeDiscountTables) {
    // Past the base period, each started unit costs its fee once the overrun passes the 3-minute
    // grace. For p1 at 94 minutes: 94-30=64, less 3 leaves 61, which starts 3 units of 30, so
    // 2000+6000=8000; at 93 exactly 2 units remain, so 6000. For p2 at 120: 60 over, less 3 is 57,
    // so 6 units of 10 make 5000+6000=11000.
    const std::int64_t minutes[] = {0, 1, 30, 33, 34, 60, 63, 64, 73, 74, 90, 93, 94, 120};
    const std::int64_t fee1[] = {2000, 2000, 2000, 2000, 4000, 4000, 4000, 6000, 6000, 6000, 6000, 6000, 8000, 8000};
    const std::int64_t fee2[] = {5000, 5000, 5000, 5000, 5000, 5000, 5000, 6000, 6000, 7000, 8000, 8000, 9000, 11000};
    for (std::size_t i = 0; i < std::size(minutes); ++i) {
        SCOPED_TRACE(minutes[i]);
        const FeeResult a = compute_fee(p1(), minutes[i], {});
        EXPECT_EQ(a.fee_before, fee1[i]);
        EXPECT_EQ(a.fee_after, fee1[i]);
        EXPECT_EQ(a.fee_base + a.fee_extra, a.fee_before);
        EXPECT_EQ(a.discount_amt, 0);
        const FeeResult b = compute_fee(p2(), minutes[i], {});
        EXPECT_EQ(b.fee_before, fee2[i]);
        EXPECT_EQ(b.park_min, minutes[i]);
    }
}

struct DiscountCase {
    const char* what;
    FeePolicy policy;
    std::int64_t minutes;
    std::vector<AppliedDiscount> discounts;
    std::int64_t fee_before, fee_after, discount_min;
    bool full;
};

TEST(ComputeFee, Discounts) {
    // With 10 free minutes, the last case leaves 5 minutes after a 25-minute sheet, yet its fee
    // after discounts is still the 2000 base.
    FeePolicy p1_free10 = p1();
    p1_free10.free_min = 10;
    // Discount minutes come off the parking time before pricing: p1 at 120 minutes with 90 off is
    // priced as 30 minutes, 2000. Under p2's base_always, sheets never bring the fee below the
    // 5000 base, while discount_min still sums every sheet (180 for three). A negative sheet
    // counts as 0, and a full entry makes the fee 0 while still summing the other sheets.
    const DiscountCase cases[] = {
        {"P2 120 one sheet", p2(), 120, {sheet(60)}, 11000, 5000, 60, false},
        {"P2 120 two sheets", p2(), 120, {sheet(60), sheet(60)}, 11000, 5000, 120, false},
        {"P2 120 three sheets", p2(), 120, {sheet(60), sheet(60), sheet(60)}, 11000, 5000, 180, false},
        {"P2 30 one sheet", p2(), 30, {sheet(60)}, 5000, 5000, 60, false},
        {"P1 120 typed 90", p1(), 120, {sheet(90)}, 8000, 2000, 90, false},
        {"P1 120 typed 120", p1(), 120, {sheet(120)}, 8000, 0, 120, false},
        {"P1 30 typed 30", p1(), 30, {sheet(30)}, 2000, 0, 30, false},
        {"P1 40 typed 10", p1(), 40, {sheet(10)}, 4000, 2000, 10, false},
        {"P1 40 negative entry only", p1(), 40, {sheet(-5)}, 4000, 4000, 0, false},
        {"P1 40 full and 10", p1(), 40, {full_entry(), sheet(10)}, 4000, 0, 10, true},
        {"P1 free 10, 30 with 25", p1_free10, 30, {sheet(25)}, 2000, 2000, 25, false},
    };
    for (const DiscountCase& c : cases) {
        SCOPED_TRACE(c.what);
        const FeeResult r = compute_fee(c.policy, c.minutes, c.discounts);
        EXPECT_EQ(r.fee_before, c.fee_before);
        EXPECT_EQ(r.fee_after, c.fee_after);
        // discount_amt is always the difference of the two fees, so the table does not list it
        // separately.
        EXPECT_EQ(r.discount_amt, c.fee_before - c.fee_after);
        EXPECT_EQ(r.discount_min, c.discount_min);
        EXPECT_EQ(r.full_discount, c.full);
    }
}

// Up to free_min minutes cost nothing, base included, and one minute more costs the full base.
// Negative time under free10 is free as well.
TEST(ComputeFee, FreeMinutesUnitsOffAndNegativeMinutes) {
    FeePolicy free10 = p1();
    free10.free_min = 10;
    EXPECT_EQ(compute_fee(free10, 0, {}).fee_before, 0);
    EXPECT_EQ(compute_fee(free10, 10, {}).fee_before, 0);
    EXPECT_EQ(compute_fee(free10, 10, {}).fee_base, 0);
    EXPECT_EQ(compute_fee(free10, 11, {}).fee_before, 2000);
    EXPECT_EQ(compute_fee(free10, -7, {}).fee_before, 0);

    FeePolicy no_units = p1();
    // A unit length of zero or below turns off unit charges, so even 100000 minutes cost only the
    // 2000 base.
    for (std::int64_t unit : {0, -5}) {
        no_units.unit_min = unit;
        EXPECT_EQ(compute_fee(no_units, 100000, {}).fee_before, 2000);
    }

    // Negative minutes are clamped to 0 and priced like zero minutes, which under p1 is the base
    // fee.
    const FeeResult neg = compute_fee(p1(), -30, {});
    EXPECT_EQ(neg.park_min, 0);
    EXPECT_EQ(neg.fee_before, 2000);
}

// At -1000 per unit, 120 minutes give 5000 plus six units, so -1000 before discounts, and a
// 30-minute sheet leaves fee_after at that same -1000.
TEST(ComputeFee, BaseAlwaysWithNegativeUnitFee) {
    FeePolicy p = p2();
    p.unit_fee = -1000;  // the editor allows it; the base fee still holds
    const FeeResult r = compute_fee(p, 120, {sheet(30)});
    EXPECT_EQ(r.fee_before, 5000 - 6000);
    EXPECT_EQ(r.fee_after, r.fee_before);  // never above the fee before discounts
    p.unit_fee = 1000;
    // Without base_always, a 200-minute sheet on 120 minutes removes the whole fee, base included.
    p.base_always = false;
    EXPECT_EQ(compute_fee(p, 120, {sheet(200)}).fee_after, 0);
}

TEST(ComputeFee, ExtremeValuesSaturateAndStayOrdered) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    const std::int64_t values[] = {kMin, kMin + 1, -1, 0, 1, 3, 60, kMax - 1, kMax};
    // Each pair of extreme values fills several policy fields at once. Every combination with
    // extreme minutes and two extreme sheets must keep park_min and discount_min non-negative, and
    // fee_after no higher than fee_before.
    for (std::int64_t v : values) {
        for (std::int64_t w : values) {
            FeePolicy p{"x", v, w, 1, kMax, v, 0, (v & 1) != 0, {}};
            for (std::int64_t minutes : {kMin, std::int64_t{0}, std::int64_t{61}, kMax}) {
                for (std::int64_t dm : {kMax, std::int64_t{30}, kMin}) {
                    const FeeResult r = compute_fee(p, minutes, {sheet(dm), sheet(dm)});
                    EXPECT_GE(r.park_min, 0);
                    EXPECT_LE(r.fee_after, r.fee_before);
                    EXPECT_GE(r.discount_min, 0);
                }
            }
        }
    }
    // With this policy, the extra fee for kMax minutes saturates at kMax instead of wrapping. Two
    // kMax sheets sum to kMax minutes and take the fee to 0.
    const FeePolicy huge{"x", 0, kMax, 1, kMax, 0, 0, false, {}};
    const FeeResult r = compute_fee(huge, kMax, {});
    EXPECT_EQ(r.fee_extra, kMax);
    EXPECT_EQ(r.fee_before, kMax);
    const FeeResult d = compute_fee(huge, kMax, {sheet(kMax), sheet(kMax)});
    EXPECT_EQ(d.discount_min, kMax);
    EXPECT_EQ(d.fee_after, 0);
}

// Only the exact lowercase texts "input" and "full" are recognised; anything else, including empty
// text and other casings, reads as Minutes. Each mode's own text reads back as that mode.
TEST(DiscountMode, StoredTexts) {
    EXPECT_EQ(discount_mode_from_text("input"), DiscountMode::Input);
    EXPECT_EQ(discount_mode_from_text("full"), DiscountMode::Full);
    for (const char* other : {"minutes", "", "Full", "INPUT", "x"})
        EXPECT_EQ(discount_mode_from_text(other), DiscountMode::Minutes) << other;
    for (DiscountMode m : {DiscountMode::Full, DiscountMode::Minutes, DiscountMode::Input})
        EXPECT_EQ(discount_mode_from_text(discount_mode_text(m)), m);
}

}  // namespace
}  // namespace pomi
