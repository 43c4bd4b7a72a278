#pragma once
// Report rows, search conditions and size figures that the record store hands
// to the closing screen, the printed summaries, the CSV exports, the record
// search and the record-deletion page. Ranges are inclusive ranges of
// business dates "YYYY-MM-DD": entries count on `biz_in`, settlements on
// `biz_out` (always the entry's own date).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/audit.h"
#include "store/park.h"

namespace pomi {

// Per-store totals of a range. Counts and sums of the exits cover records
// with status 'out' whose biz_out lies in the range; in_cnt covers the
// non-void records whose biz_in lies in it.
struct StoreSummary {
    std::int64_t store_id = 0;
    std::string name;
    std::int64_t in_cnt = 0;
    std::int64_t out_cnt = 0;
    std::int64_t fee_before = 0;
    std::int64_t discount_amt = 0;
    std::int64_t fee_after = 0;      // money received
    std::int64_t discount_cnt = 0;   // exits with discount_amt > 0
    std::int64_t full_cnt = 0;       // exits with a full discount
    std::int64_t avg_min = 0;        // average park_min, halves away from zero; 0 without exits
    std::int64_t max_min = 0;        // longest park_min; 0 without exits

    bool operator==(const StoreSummary&) const = default;
};

// The totals of one calendar day over every store.
struct DayTotals {
    std::string date;
    std::int64_t in_cnt = 0;
    std::int64_t out_cnt = 0;
    std::int64_t fee_before = 0;
    std::int64_t discount_amt = 0;
    std::int64_t fee_after = 0;
    std::int64_t full_cnt = 0;
    std::int64_t avg_min = 0;  // the stores' avg_min weighted by out_cnt, truncated

    bool operator==(const DayTotals&) const = default;
};

// How often one applied discount was used by the exits of one store name.
struct DiscountUsage {
    std::string store_name;
    std::string name;
    std::int64_t cars = 0;     // exits that used it at least once
    std::int64_t sheets = 0;   // applied entries (one per voucher sheet)
    std::int64_t minutes = 0;  // sum of the entries' minutes as stored

    bool operator==(const DiscountUsage&) const = default;
};

// Entries and exits of one hour of the day.
struct HourCount {
    std::int64_t in_cnt = 0;
    std::int64_t out_cnt = 0;
    std::int64_t hour = 0;    // 0..23
    std::int64_t amount = 0;  // fee_after of those exits

    bool operator==(const HourCount&) const = default;
};

enum class DiscountFilter { Any, NoDiscount, WithDiscount, FullOnly };

// The conditions of a record search; empty texts and missing values add no condition.
struct SearchFilter {
    std::optional<std::int64_t> store_id;
    std::string text;  // four digits: the last four; anything else: part of the plate
    std::string from;  // first business date, "YYYY-MM-DD"
    std::string to;    // last business date
    bool by_out = false;       // the dates apply to biz_out instead of biz_in
    bool edited_only = false;  // only records changed after their entry
    std::optional<ParkStatus> status;
    DiscountFilter discount = DiscountFilter::Any;

    bool operator==(const SearchFilter&) const = default;
};

// The most records one search returns.
inline constexpr std::size_t kSearchLimit = 2000;

// The records of a search, newest entry first, and whether more matched than
// the list holds (the screens and the CSV say so instead of under-reporting).
struct SearchResult {
    std::vector<Park> parks;
    bool cut = false;
};

// The newest closing of a date.
struct ClosingInfo {
    std::int64_t version = 0;
    std::string closed_at;
    std::int64_t total_after = 0;
    std::int64_t handover_cnt = 0;

    bool operator==(const ClosingInfo&) const = default;
};

// The outcome of a day closing.
struct DayClosed {
    std::int64_t version = 0;  // the version just written, 1 for the first closing of the date
    std::int64_t handed = 0;   // cars handed over to the security office by this closing

    bool operator==(const DayClosed&) const = default;
};

// The corrections a closing report lists: the screen shows no more.
inline constexpr std::size_t kReportCorrections = 40;

// Every section of the closing screen for one period, read in one go.
struct ClosingReport {
    std::vector<StoreSummary> stores;
    std::vector<DayTotals> days;  // empty when the period is a single day
    std::vector<DiscountUsage> discount_usage;
    std::vector<Park> full_discounts;  // fully discounted exits of the period
    std::vector<HourCount> hours;
    std::int64_t correction_count = 0;
    std::vector<CorrectionRow> corrections;  // the first kReportCorrections, oldest first
    std::optional<ClosingInfo> closing;  // the newest closing of the first day
    std::vector<Park> corrected;         // corrected exits of the first day
};

// Size figures of the database.
struct DbStats {
    std::int64_t file_bytes = 0;  // pomi-parking.db plus its -wal file
    std::int64_t parks = 0;
    std::int64_t audit_rows = 0;
    std::string oldest_biz;  // smallest biz_in; empty without records

    bool operator==(const DbStats&) const = default;
};

// ---- helpers of the report readers, open for their tests ----

// An average in whole units: halves away from zero, NaN 0, values beyond the
// 64-bit range clamped to its ends.
std::int64_t rounded_average(double value);

// The hour of a stamp "YYYY-MM-DD HH:MM:SS": its 12th and 13th characters read
// as two digits (or "+" and one digit). Nothing when the stamp is too short,
// the piece is not on character boundaries, does not read, or is above 23.
std::optional<int> stamp_hour(std::string_view stamp);

// The per-store figures of a closing as compact JSON:
// [["name",out_cnt,fee_after,discount_amt],...]; names escaped as JSON strings.
std::string closing_totals_json(const std::vector<StoreSummary>& totals);

}  // namespace pomi
