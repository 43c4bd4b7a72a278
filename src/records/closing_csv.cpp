/*
 * Builds the text of the day and period closing CSV files. Each section is a header constant
 * followed by one line per row written by append_csv_line, and an empty line separates the
 * sections.
 */
#include "records/closing_csv.h"

#include "records/record_csv.h"

namespace pomi {

namespace {

std::string n(std::int64_t value) { return std::to_string(value); }

}  // namespace

std::string day_closing_csv(const std::vector<StoreSummary>& stores, const std::vector<Park>& parks) {
    std::string out = kDayStoresCsvHeader;
    for (const StoreSummary& s : stores) {
        // The field order follows kDayStoresCsvHeader: name, entries, exits, fee before discount,
        // discount, money taken, discount count, full-fee count, then average and longest minutes.
        const std::string fields[] = {s.name,           n(s.in_cnt),       n(s.out_cnt),  n(s.fee_before),
                                      n(s.discount_amt), n(s.fee_after),   n(s.discount_cnt), n(s.full_cnt),
                                      n(s.avg_min),     n(s.max_min)};
        append_csv_line(out, fields);
    }
    // The empty line ends the store section before the day's records.
    out += '\n';
    out += parks_to_csv(parks);
    return out;
}

std::string period_closing_csv(const std::vector<DayTotals>& days, const std::vector<StoreSummary>& stores) {
    std::string out = kPeriodDaysCsvHeader;
    for (const DayTotals& d : days) {
        // Per-day lines have no discount count and no longest minutes, matching the eight columns
        // of kPeriodDaysCsvHeader.
        const std::string fields[] = {d.date,        n(d.in_cnt),    n(d.out_cnt),  n(d.fee_before),
                                      n(d.discount_amt), n(d.fee_after), n(d.full_cnt), n(d.avg_min)};
        append_csv_line(out, fields);
    }
    out += '\n';
    out += kPeriodStoresCsvHeader;
    for (const StoreSummary& s : stores) {
        const std::string fields[] = {s.name,           n(s.in_cnt),    n(s.out_cnt),      n(s.fee_before),
                                      n(s.discount_amt), n(s.fee_after), n(s.discount_cnt), n(s.full_cnt)};
        append_csv_line(out, fields);
    }
    return out;
}

}  // namespace pomi
