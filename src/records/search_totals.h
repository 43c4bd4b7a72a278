#pragma once
// The line above the search results.
#include <string>

#include "store/reports.h"

namespace pomi {

// "{}건 · 할인 전 {}원 · 할인 {}원 · 받은 돈 {}원": every record counts, the
// amounts add up the settled exits (status out) only. A list cut at the
// search limit reads "{}건 이상(최근 {}건만 보여요)" in place of the count,
// so a long period is never under-reported without a sign.
std::string search_totals_line(const SearchResult& found);

}  // namespace pomi
