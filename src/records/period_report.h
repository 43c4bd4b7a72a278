#pragma once
// The closing screen's data for one period, read from the store in one go and
// kept until its key (first day, last day, state of the data) changes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/reports.h"
#include "store/store.h"

namespace pomi {

// Every section of the closing screen for one period (see ClosingReport).
struct PeriodReport : ClosingReport {};

// "{from}|{to}|{data}"
std::string period_report_key(std::string_view from, std::string_view to, std::string_view data);

// The data part of the key: the store's data stamp ("{own}.{others}"), so the
// report is read again only after a write; when the stamp cannot be told, the
// lists' generation ("g{generation}"), so it is read again after every refresh.
std::string report_data_key(const std::optional<DataStamp>& stamp, std::uint64_t generation);

// Reads the report of [from, to].
PeriodReport load_period_report(Store& store, const std::string& from, const std::string& to);

}  // namespace pomi
