#pragma once
// The day and period closing files as CSV text (no byte-order mark; the file
// writer puts it in front).
#include <string>
#include <vector>

#include "store/park.h"
#include "store/reports.h"

namespace pomi {

inline constexpr const char* kDayStoresCsvHeader = "매장,입차,출차,할인전,할인,받은돈,할인건,전액,평균주차분,가장긴분\n";
inline constexpr const char* kPeriodDaysCsvHeader = "날짜,입차,출차,할인전,할인,받은돈,전액,평균주차분\n";
inline constexpr const char* kPeriodStoresCsvHeader = "매장,입차,출차,할인전,할인,받은돈,할인건,전액\n";

// The per-store lines of the day (ten fields each), one empty line, then the
// day's records as parks_to_csv writes them.
std::string day_closing_csv(const std::vector<StoreSummary>& stores, const std::vector<Park>& parks);

// The per-day lines of the range (eight fields each), one empty line, then
// the per-store lines (eight fields each).
std::string period_closing_csv(const std::vector<DayTotals>& days, const std::vector<StoreSummary>& stores);

}  // namespace pomi
