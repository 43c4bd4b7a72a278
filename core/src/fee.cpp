/*
 * Prices a stay. compute_fee clamps the minutes, then prices them as a base fee plus whole extra
 * units past base plus grace (extra_fee). It applies discounts by pricing only the minutes left
 * after them, never going above the undiscounted fee. Every sum and product goes through the
 * saturating helpers, and the mode texts pair with discount_mode_from_text for storage.
 */
#include "core/src/fee.h"

#include <algorithm>

#include "core/src/saturating.h"

namespace pomi {
namespace {

// Extra-unit part for x minutes past the boundary b: ceil((x - b) / unit) units.
std::int64_t extra_fee(const FeePolicy& p, std::int64_t x, std::int64_t b) {
    // A unit length below 1 would divide by zero, so it prices no extra. Example: x 100, b 63,
    // unit 10 gives over 37, which is 3 whole units plus one for the remainder, so 4.
    if (p.unit_min < 1 || x <= b) return 0;
    const std::int64_t over = saturating_sub(x, b);  // positive
    const std::int64_t units = over / p.unit_min + (over % p.unit_min != 0 ? 1 : 0);
    return saturating_mul(units, p.unit_fee);
}

}  // namespace

const char* discount_mode_text(DiscountMode mode) {
    switch (mode) {
        case DiscountMode::Full: return "full";
        case DiscountMode::Input: return "input";
        case DiscountMode::Minutes: break;
    }
    // Minutes, and any value outside the enum, falls out of the switch to "minutes".
    return "minutes";
}

DiscountMode discount_mode_from_text(std::string_view text) {
    if (text == "input") return DiscountMode::Input;
    if (text == "full") return DiscountMode::Full;
    return DiscountMode::Minutes;
}

FeeResult compute_fee(const FeePolicy& p, std::int64_t minutes,
                      const std::vector<AppliedDiscount>& discounts) {
    FeeResult r;
    const std::int64_t m = minutes > 0 ? minutes : 0;
    r.park_min = m;
    const std::int64_t boundary = saturating_add(p.base_min, p.grace_min);

    // Free minutes waive the base fee too; free_min 0 turns the rule off.
    if (p.free_min > 0 && m <= p.free_min) {
        r.fee_base = 0;
        r.fee_extra = 0;
    } else {
        r.fee_base = p.base_fee;
        r.fee_extra = extra_fee(p, m, boundary);
    }
    r.fee_before = saturating_add(r.fee_base, r.fee_extra);

    bool full = false;
    std::int64_t dmin = 0;
    for (const AppliedDiscount& d : discounts) {
        if (d.full)
            full = true;
        else if (d.minutes > 0)
            dmin = saturating_add(dmin, d.minutes);
    }

    if (discounts.empty()) {
        r.fee_after = r.fee_before;
    } else if (full) {
        r.fee_after = 0;
        r.full_discount = true;
        r.discount_min = dmin;
    } else if (dmin == 0) {
        r.fee_after = r.fee_before;
    } else {
        const std::int64_t rest = m - dmin;  // both non-negative: cannot overflow
        if (p.base_always) {
            const std::int64_t rr = rest > 0 ? rest : 0;
            // Under base_always the base fee stays however much is discounted. Example with base
            // 60/5000, unit 10/1000, grace 3: 100 minutes cost 9000. A 60-minute discount leaves
            // 40, priced 5000, so discount_amt is 4000.
            const std::int64_t priced = std::max(saturating_add(p.base_fee, extra_fee(p, rr, boundary)), p.base_fee);
            r.fee_after = std::min(r.fee_before, priced);
        } else if (rest <= 0) {
            // A discount never raises the fee, also under a negative base fee.
            r.fee_after = std::min<std::int64_t>(r.fee_before, 0);
        } else {
            r.fee_after = std::min(r.fee_before, saturating_add(p.base_fee, extra_fee(p, rest, boundary)));
        }
        r.discount_min = dmin;
    }
    r.discount_amt = saturating_sub(r.fee_before, r.fee_after);
    return r;
}

}  // namespace pomi
