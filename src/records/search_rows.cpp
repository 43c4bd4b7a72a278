#include "records/search_rows.h"

#include "printout/number_text.h"
#include "printout/stamp_cuts.h"

namespace pomi {

std::string status_discount_text(const Park& park) {
    std::string text = park_status_label(park.status);
    if (park.full_discount) {
        text += " · 전액";
    } else if (!park.discounts.empty()) {
        text += " · ";
        for (std::size_t i = 0; i < park.discounts.size(); ++i) {
            if (i > 0) text += ',';
            text += park.discounts[i].name;
        }
    }
    if (park.edited) text += " · ●고침";
    return text;
}

SearchRow search_row(const Park& park) {
    SearchRow row;
    row.settled = park.status == ParkStatus::Out;
    row.ticket = std::to_string(park.id);
    row.entry = month_day_minute(park.in_at);
    row.exit = park.out_at ? month_day_minute(*park.out_at) : "";
    if (row.settled) row.parked = duration_text(park.park_min);
    row.before = money_text(park.fee_before);
    row.discount = money_text(park.discount_amt);
    row.after = money_text(park.fee_after);
    row.status = status_discount_text(park);
    return row;
}

}  // namespace pomi
