#pragma once
// The closing screen's data for one period, read from the store in one go and
// kept until its key (first day, last day, data generation) changes.
#include <cstdint>
#include <string>
#include <string_view>

#include "store/reports.h"

namespace pomi {

class Store;

// Every section of the closing screen for one period (see ClosingReport).
struct PeriodReport : ClosingReport {};

// "{from}|{to}|{generation}"
std::string period_report_key(std::string_view from, std::string_view to,
                              std::uint64_t generation);

// Reads the report of [from, to].
PeriodReport load_period_report(Store& store, const std::string& from, const std::string& to);

}  // namespace pomi
