#pragma once
// The texts of one row of the search results table, worked out from the
// record alone.
#include <functional>
#include <string>
#include <string_view>

#include "store/park.h"

namespace pomi {

// The status text, then " · 전액" for a full discount or " · " with the
// applied discounts' names joined by ",", then " · ●고침" for an edited record.
std::string status_discount_text(const Park& park);

// The status text in at most two lines of a cell: the pieces (status,
// discounts, "●고침") fill the first line in order and the rest moves to the
// second; the discounts are cut short with "…" when the second line cannot
// hold them, so the status and the correction mark always show. `width`
// measures a text as the cell draws it.
struct StatusLines {
    std::string first;
    std::string second;  // empty when one line holds it all
    bool cut = false;    // the discounts were shortened: the full text is worth a tooltip
};
StatusLines status_lines(const Park& park, float room, const std::function<float(std::string_view)>& width);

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
