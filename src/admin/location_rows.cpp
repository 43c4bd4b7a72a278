/*
 * Finds the location editor rows whose name and short name are both non-empty after trimming, one
 * at a time from a start index, and gathers all of them in order with both texts trimmed.
 */
#include "admin/location_rows.h"

#include <utility>

#include "core/src/text.h"

namespace pomi {

std::optional<std::pair<std::size_t, LocationRow>> next_filled_location(
    const std::vector<LocationRow>& rows, std::size_t from) {
    for (std::size_t i = from; i < rows.size(); ++i) {
        std::string name = trim(rows[i].first);
        std::string short_name = trim(rows[i].second);
        if (!name.empty() && !short_name.empty())
            return std::pair{i, LocationRow{std::move(name), std::move(short_name)}};
    }
    return std::nullopt;
}

std::vector<LocationRow> filled_locations(const std::vector<LocationRow>& rows) {
    std::vector<LocationRow> out;
    std::size_t at = 0;
    while (auto next = next_filled_location(rows, at)) {
        out.push_back(std::move(next->second));
        // Resuming one past the found index keeps the loop from returning the same row again.
        at = next->first + 1;
    }
    return out;
}

}  // namespace pomi
