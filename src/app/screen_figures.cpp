/*
 * Derives two per-frame figures from cached park lists: the home list's filtered view, as pointers
 * into the given vector, and the search screen's totals line.
 */
#include "app/screen_figures.h"

#include "printout/number_text.h"
#include "printout/saturating.h"

namespace pomi {

std::vector<const Park*> filter_parked(const std::vector<Park>& parked, std::int64_t filter,
                                       std::string_view today) {
    // The pointers point into `parked`, so they are usable only while that vector stays unchanged.
    std::vector<const Park*> kept;
    kept.reserve(parked.size());
    for (const Park& car : parked) {
        const bool keep = filter == 0    ? true
                          : filter == -1 ? car.biz_in != today
                                         : car.store_id == filter;
        if (keep) kept.push_back(&car);
    }
    return kept;
}

std::string search_totals_line(const std::vector<Park>& results) {
    std::int64_t before = 0;
    std::int64_t discount = 0;
    std::int64_t after = 0;
    for (const Park& park : results) {
        // Cars not yet out still count in the size below but add nothing to the three amounts.
        if (park.status != ParkStatus::Out) continue;
        before = saturating_add(before, park.fee_before);
        discount = saturating_add(discount, park.discount_amt);
        after = saturating_add(after, park.fee_after);
    }
    return std::to_string(results.size()) + "건 · 할인 전 " + money_text(before) + "원 · 할인 " +
           money_text(discount) + "원 · 받은 돈 " + money_text(after) + "원";
}

}  // namespace pomi
