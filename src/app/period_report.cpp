/*
 * Builds the cache key of a closing report, and reads one period's report from the store with one
 * query per part.
 */
#include "app/period_report.h"

#include "store/store.h"

namespace pomi {

// From A, to B and generation 7 give "A|B|7"; a new generation gives a new key for the same days.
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
    PeriodReport report;
    report.stores = store.store_summary(from, to);
    if (from != to) report.days = store.daily_totals(from, to);
    report.discount_usage = store.discount_usage(from, to);
    report.full_discounts = store.full_discount_exits(from, to);
    report.hours = store.hourly_counts(from, to);
    report.corrections = store.corrections(from, to);
    report.closing = store.last_closing(from);
    report.corrected = store.corrected_exits(from);
    return report;
}

}  // namespace pomi
