#pragma once
// Printouts of single cars: entry ticket, receipt (also reissued) and the parking
// list of one business day. Pure: they read no database and no settings.
#include <string_view>
#include <vector>

#include "printout/print_line.h"
#include "printout/shop_texts.h"
#include "store/park.h"

namespace pomi {

// Ticket number and last four digits in double size, store, location, entry time.
Printout layout_entry_ticket(const Park& park, const ShopTexts& shop);

// Times, fee parts, discounts and the amount received; "발행" is the local time now.
Printout layout_receipt(const Park& park, const ShopTexts& shop, bool reissue);

// One row per car in the given order, then the count and the sum received.
Printout layout_park_list(std::string_view subtitle, const std::vector<Park>& parks, const ShopTexts& shop);

}  // namespace pomi
