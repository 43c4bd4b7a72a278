/*
 * Keeps pointers into the passed vector, so the result holds only while that vector is neither
 * changed nor destroyed.
 */
#include "desk/parked_filter.h"

namespace pomi {

std::vector<const Park*> filter_parked(const std::vector<Park>& parked, std::int64_t filter,
                                       std::string_view today) {
    std::vector<const Park*> kept;
    // Reserving the full size means no push reallocates.
    kept.reserve(parked.size());
    for (const Park& car : parked) {
        const bool keep = filter == 0    ? true
                          : filter == -1 ? car.biz_in != today
                                         : car.store_id == filter;
        if (keep) kept.push_back(&car);
    }
    return kept;
}

}  // namespace pomi
