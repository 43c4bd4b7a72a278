#include "records/period_report.h"

#include "store/store.h"

namespace pomi {

std::string period_report_key(std::string_view from, std::string_view to,
                              std::uint64_t generation) {
    std::string key(from);
    key += '|';
    key += to;
    key += '|';
    key += std::to_string(generation);
    return key;
}

PeriodReport load_period_report(Store& store, const std::string& from, const std::string& to) {
    return PeriodReport{store.closing_report(from, to)};
}

}  // namespace pomi
