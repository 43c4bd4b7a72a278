/*
 * Turns the search results into one summary line of a count and three money sums.
 */
#include "records/search_figures.h"

#include "printout/number_text.h"
#include "core/src/saturating.h"

namespace pomi {

std::string search_totals_line(const std::vector<Park>& results) {
    std::int64_t before = 0;
    std::int64_t discount = 0;
    std::int64_t after = 0;
    for (const Park& park : results) {
        // Rows of any other status still count toward 건 but add no money.
        if (park.status != ParkStatus::Out) continue;
        // saturating_add holds a sum at its bound instead of wrapping when the amounts overflow
        // int64.
        before = saturating_add(before, park.fee_before);
        discount = saturating_add(discount, park.discount_amt);
        after = saturating_add(after, park.fee_after);
    }
    return std::to_string(results.size()) + "건 · 할인 전 " + money_text(before) + "원 · 할인 " +
           money_text(discount) + "원 · 받은 돈 " + money_text(after) + "원";
}

}  // namespace pomi
