/*
 * Builds the cache key for the closing report and reads the report from the store in a single
 * closing_report call.
 */
#include "records/period_report.h"

#include "store/store.h"

namespace pomi {

std::string period_report_key(std::string_view from, std::string_view to, std::string_view data) {
    std::string key(from);
    key += '|';
    key += to;
    key += '|';
    key += data;
    return key;
}

// A stamp of own 3 and others 5 gives "3.5"; with no stamp, generation 12 gives "g12". The 'g'
// keeps the two forms from ever being equal.
std::string report_data_key(const std::optional<DataStamp>& stamp, std::uint64_t generation) {
    std::string key;
    if (stamp) {
        key += std::to_string(stamp->own_changes);
        key += '.';
        key += std::to_string(stamp->other_commits);
    } else {
        key += 'g';
        key += std::to_string(generation);
    }
    return key;
}

PeriodReport load_period_report(Store& store, const std::string& from, const std::string& to) {
    // The store's ClosingReport initialises the PeriodReport base directly.
    return PeriodReport{store.closing_report(from, to)};
}

}  // namespace pomi
