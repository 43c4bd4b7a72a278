#pragma once
// The three CSV exports: the search results, a day's closing and a week's or
// month's closing, each written into the given reports folder.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/src/calendar.h"
#include "core/src/result.h"
#include "store/reports.h"

namespace pomi {

class Store;

enum class CsvExport { Search, Day, Period };

// The export an action's tag asks for: exactly "search", exactly "day", or
// the period file for any other text.
CsvExport csv_export_of(std::string_view tag);

// The search results as parks_to_csv, named for the local time `wall_seconds`
// (and for a cut list). The file's full path, or the writer's error text.
Result<std::filesystem::path> export_search_csv(const std::filesystem::path& folder, const SearchResult& found,
                                                std::int64_t wall_seconds);

// The day file of `date`: its per-store totals and every record entered on it.
Result<std::filesystem::path> export_day_csv(Store& store, const std::filesystem::path& folder,
                                             std::string_view date);

// The period file of the week or month around `date`: per-day and per-store totals.
Result<std::filesystem::path> export_period_csv(Store& store, const std::filesystem::path& folder,
                                                ClosingPeriod period, std::chrono::year_month_day date);

}  // namespace pomi
