/*
 * Turns typed period days into stored dates, reads that period's audit rows from the store, and
 * formats the count line and each row's line for the log page. correction_log_rows keeps the rows
 * in the period's cache and reads the store again only when the key built from both days and the
 * data generation differs from the cached key. The reference it returns points into that cache, so
 * it stays valid only until the next read replaces the cache.
 */
#include "admin/correction_log.h"

#include "app/audit_texts.h"
#include "core/src/calendar.h"
#include "store/store.h"

namespace pomi {
namespace {

// The stamp from its sixth byte on, or nothing when that byte is missing or
// falls inside a character.
std::string stamp_without_year(const std::string& at) {
    if (at.size() < 6) return {};
    // A byte whose top two bits are 10 continues a UTF-8 character, so cutting there would split
    // it.
    if ((static_cast<unsigned char>(at[5]) & 0xC0) == 0x80) return {};
    return at.substr(5);
}

}  // namespace

// Text that does not parse falls back to today, so two different unreadable entries give the same
// day.
std::string log_day(std::string_view typed) { return parse_short_date(typed).value_or(today_text()); }

const std::vector<AuditLogRow>& correction_log_rows(LogPeriod& period, Store& store, std::uint64_t data_generation) {
    const std::string from = log_day(period.from);
    const std::string to = log_day(period.to);
    std::string key = from + "|" + to + "|" + std::to_string(data_generation);
    // The key holds the parsed days, not the typed text, so retyping a day in another accepted
    // form keeps the cache.
    if (!period.cache || period.cache->key != key) period.cache = LogCache{std::move(key), store.audit_log(from, to)};
    return period.cache->rows;
}

std::string log_count_line(std::size_t rows) {
    return std::to_string(rows) + "건 (덧붙이기만 되고 지울 수 없어요)";
}

std::string log_line(const AuditLogRow& row) {
    std::string line = stamp_without_year(row.at) + " · " + row.who + " · " + row.what;
    if (!row.last4.empty()) line += " · " + row.last4;
    line += audit_change_text(row.kind(), row.before, row.after);
    if (!row.reason.empty()) line += " · 사유 " + row.reason;
    return line;
}

}  // namespace pomi
