#pragma once
// Money and cars over business dates: the day summary and the week or month summary.
// Pure: all sums are taken over the rows handed in.
#include <cstdint>
#include <string_view>
#include <vector>

#include "printout/print_line.h"
#include "printout/shop_texts.h"
#include "store/park.h"
#include "store/reports.h"

namespace pomi {

// The day summary: per-store table and totals, then the corrected, handed-over and
// still-parked cars, each section only when its list is not empty. A closed day
// shows its version and the print time.
Printout layout_closing_summary(std::string_view date, const std::vector<StoreSummary>& stores,
                                const std::vector<Park>& handed_over, const std::vector<Park>& corrected,
                                const std::vector<Park>& parked, bool closed, std::int64_t version,
                                const ShopTexts& shop);

// The week or month summary: one line per store, the total, one line per day with exits.
Printout layout_period_summary(std::string_view title, std::string_view label,
                               const std::vector<StoreSummary>& stores, const std::vector<DayTotals>& days,
                               const ShopTexts& shop);

}  // namespace pomi
