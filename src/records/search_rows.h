#pragma once
// The texts of one row of the search results table, worked out from the
// record alone.
#include <string>
#include <string_view>

#include "store/park.h"

namespace pomi {

// The status text, then " · 전액" for a full discount or " · " with the
// applied discounts' names joined by ",", then " · ●고침" for an edited record.
std::string status_discount_text(const Park& park);

struct SearchRow {
    std::string ticket;      // the ticket number
    std::string entry;       // "MM-DD HH:MM"
    std::string exit;        // "MM-DD HH:MM", empty without an exit
    std::string parked;      // duration_text of park_min for a settled exit, else empty
    std::string before;      // money_text of the amounts, without unit
    std::string discount;
    std::string after;
    std::string status;      // status_discount_text
    bool settled = false;    // status out: the status text is weak, else in `bad`
};
SearchRow search_row(const Park& park);

}  // namespace pomi
