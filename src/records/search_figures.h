#pragma once
// Figures the search screen shows over its results.
#include <string>
#include <string_view>
#include <vector>

#include "store/park.h"

namespace pomi {

// "{}건 · 할인 전 {}원 · 할인 {}원 · 받은 돈 {}원": every result counts, the
// amounts add up the settled exits (status out) only.
std::string search_totals_line(const std::vector<Park>& results);

}  // namespace pomi
