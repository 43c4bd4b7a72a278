/*
 * Connects the store's queries to the CSV builders and write_report_file. The day and period
 * exports read their data from the store, while the search export writes results the caller
 * already has. Each export names its file, builds the text and returns the written path or the
 * writer's error. csv_export_of maps an action tag to one of the three kinds.
 */
#include "records/csv_exports.h"

#include "records/closing_csv.h"
#include "records/record_csv.h"
#include "records/report_files.h"
#include "store/store.h"

namespace pomi {

CsvExport csv_export_of(std::string_view tag) {
    if (tag == "search") return CsvExport::Search;
    if (tag == "day") return CsvExport::Day;
    return CsvExport::Period;
}

Result<std::filesystem::path> export_search_csv(const std::filesystem::path& folder, const SearchResult& found,
                                                std::int64_t wall_seconds) {
    // Nothing is read from the store here: the parks already found are written, and the file name
    // is built from the wall time and the cut flag.
    return write_report_file(folder, search_csv_name(wall_seconds, found.cut), parks_to_csv(found.parks));
}

Result<std::filesystem::path> export_day_csv(Store& store, const std::filesystem::path& folder,
                                             std::string_view date) {
    const std::string day(date);
    // A search from the day to the same day; its cut flag marks the file name when the list was
    // shortened.
    const SearchResult records = store.search(SearchFilter{.from = day, .to = day});
    return write_report_file(folder, day_csv_name(day, records.cut),
                             day_closing_csv(store.store_summary(day, day), records.parks));
}

Result<std::filesystem::path> export_period_csv(Store& store, const std::filesystem::path& folder,
                                                ClosingPeriod period, std::chrono::year_month_day date) {
    // Widens the date into the first and last day of its week or month; both queries and the file
    // name use that range.
    const PeriodRange range = period_range(date, period);
    return write_report_file(folder, period_csv_name(period, range.from, range.to),
                             period_closing_csv(store.daily_totals(range.from, range.to),
                                                store.store_summary(range.from, range.to)));
}

}  // namespace pomi
