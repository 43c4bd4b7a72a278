#pragma once
// Configuration rows: a store with its fee policy, and a parking location.
#include <cstdint>
#include <string>

#include "core/src/fee.h"

namespace pomi {

// One row of table `stores` with its active discount kinds in `policy.discounts`.
struct StoreRow {
    FeePolicy policy;
    std::int64_t id = 0;
    std::int64_t sort = 0;
    std::uint32_t color = 0;  // 0xRRGGBB
    bool active = true;

    bool operator==(const StoreRow&) const = default;
};

// One row of table `locations`; `short_name` is the column `short`, the text
// copied into a car's `loc_short`.
struct Location {
    std::int64_t id = 0;
    std::string name;
    std::string short_name;
    std::int64_t sort = 0;
    bool active = true;

    bool operator==(const Location&) const = default;
};

}  // namespace pomi
