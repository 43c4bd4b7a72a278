#pragma once
// Figures the screens compute from the cached lists every frame.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/park.h"

namespace pomi {

// The parked cars the home list filter keeps, in list order: 0 keeps all,
// -1 the cars whose business date is not `today`, any other value the cars
// of that store.
std::vector<const Park*> filter_parked(const std::vector<Park>& parked, std::int64_t filter,
                                       std::string_view today);

// "{}건 · 할인 전 {}원 · 할인 {}원 · 받은 돈 {}원": every result counts, the
// amounts add up the settled exits (status out) only.
std::string search_totals_line(const std::vector<Park>& results);

}  // namespace pomi
