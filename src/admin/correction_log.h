#pragma once
// The correction log page: the audit rows of a typed period, newest first,
// read once per period and data generation.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/src/clock.h"
#include "store/audit.h"

namespace pomi {

class Store;

// At most this many lines are laid out, whatever the count says.
inline constexpr std::size_t kLogLinesShown = 500;

// The rows read for one key "{from}|{to}|{data generation}".
struct LogCache {
    std::string key;
    std::vector<AuditLogRow> rows;

    bool operator==(const LogCache&) const = default;
};

struct LogPeriod {
    std::string from = today_text();  // as typed
    std::string to = today_text();
    std::optional<LogCache> cache;

    bool operator==(const LogPeriod&) const = default;
};

// A typed day of the period; today when it does not read as a date.
std::string log_day(std::string_view typed);

// The rows of the typed period: read anew when the days or the data
// generation changed since the last read, else the cached ones.
const std::vector<AuditLogRow>& correction_log_rows(LogPeriod& period, Store& store, std::uint64_t data_generation);

// "{}건 (덧붙이기만 되고 지울 수 없어요)"
std::string log_count_line(std::size_t rows);
// One row: "MM-DD HH:MM:SS · who · what", then the car, the change and the reason when present.
std::string log_line(const AuditLogRow& row);

}  // namespace pomi
