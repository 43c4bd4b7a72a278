#pragma once
// Which parked cars the home screen lists.
#include <cstdint>
#include <string_view>
#include <vector>

#include "store/park.h"

namespace pomi {

// The parked cars the home list filter keeps, in list order: 0 keeps all,
// -1 the cars whose business date is not `today`, any other value the cars
// of that store.
std::vector<const Park*> filter_parked(const std::vector<Park>& parked, std::int64_t filter,
                                       std::string_view today);

}  // namespace pomi
