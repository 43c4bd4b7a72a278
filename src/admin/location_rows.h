#pragma once
// The rows of the location editor on the administration pages.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pomi {

// One row of the location editor: (name, short name).
using LocationRow = std::pair<std::string, std::string>;

// The first row at or after `from` whose name and short name are both
// non-empty after trimming, with its index and both texts trimmed.
std::optional<std::pair<std::size_t, LocationRow>> next_filled_location(
    const std::vector<LocationRow>& rows, std::size_t from);

// Every filled row, trimmed, in order: the list the locations page saves.
std::vector<LocationRow> filled_locations(const std::vector<LocationRow>& rows);

}  // namespace pomi
