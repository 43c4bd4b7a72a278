#pragma once
// One read of the records of a period, aggregated in memory for every report
// section that counts them: per-store totals, per-day totals, discount usage
// and hours. The closing screen needs all four for the same period, so one
// pass over the period's rows serves them together.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/reports.h"
#include "store/sqlite.h"

namespace pomi {

// The sections a scan fills; the rest stay empty.
enum PeriodPart : unsigned {
    kPartStores = 1,
    kPartDays = 2,
    kPartDiscounts = 4,
    kPartHours = 8,
    kPartDigits = 16,
};

// Plate digits (last4) read along the walk over a period's records.
struct WalkedDigits {
    // The ids the walk covered, [first, last]; nothing when it covered none
    // (no records, a failed read, or a stretch too long to walk whole).
    std::optional<std::pair<std::int64_t, std::int64_t>> stretch;
    // Per asked id, in the order asked; meaningful for the ids inside
    // `stretch`: "" where there is no record, nothing where they are not text.
    std::vector<std::optional<std::string>> digits;
};

struct PeriodFigures {
    std::vector<StoreSummary> stores;
    std::vector<DayTotals> days;
    std::vector<DiscountUsage> discount_usage;
    std::vector<HourCount> hours;
    WalkedDigits digits;  // with kPartDigits
    // False when a read failed: the figures hold only what was counted before it.
    bool whole = true;
};

// Reads the non-void records with biz_in or biz_out in [from, to] once and
// builds the asked parts. With kPartDigits the walk also keeps the plate
// digits of the records `digit_ids` (ascending, distinct) names. A failing
// read gives what was counted so far, no digits, and `whole` false.
PeriodFigures scan_period(sql::Db& db, std::string_view from, std::string_view to, unsigned parts,
                          const std::vector<std::int64_t>& digit_ids = {});

// Strict "YYYY-MM-DD" with a real calendar date.
std::optional<std::chrono::sys_days> parse_date(std::string_view text);
// "YYYY-MM-DD" of a day.
std::string date_text(std::chrono::sys_days day);

}  // namespace pomi
