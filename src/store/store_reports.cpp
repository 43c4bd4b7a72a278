// Report reads behind the closing screen, the printed summaries and the
// record-deletion page. They change nothing and never fail outward.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "store/store.h"

namespace pomi {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

std::int64_t add_sat(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_add_overflow(a, b, &out)) return b > 0 ? kMax : kMin;
    return out;
}

std::int64_t mul_sat(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_mul_overflow(a, b, &out)) return (a < 0) == (b < 0) ? kMax : kMin;
    return out;
}

// An aggregate column: an integer as it is, a real rounded, NULL (nothing to
// aggregate) and anything else 0.
std::int64_t aggregate_int(const sql::Stmt& st, int col) {
    if (auto v = st.column_int(col)) return *v;
    if (auto d = st.column_number(col)) return rounded_average(*d);
    return 0;
}

// Strict "YYYY-MM-DD" with a real calendar date.
std::optional<std::chrono::sys_days> parse_date(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int parts[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8};
    const std::size_t lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (std::size_t i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            parts[p] = parts[p] * 10 + (text[i] - '0');
        }
    }
    const std::chrono::year_month_day ymd{std::chrono::year{parts[0]}, std::chrono::month{unsigned(parts[1])},
                                          std::chrono::day{unsigned(parts[2])}};
    if (!ymd.ok()) return std::nullopt;
    return std::chrono::sys_days{ymd};
}

std::string date_text(std::chrono::sys_days day) {
    const std::chrono::year_month_day ymd{day};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()));
    return buf;
}

bool in_range(std::string_view value, std::string_view from, std::string_view to) {
    return from <= value && value <= to;
}

constexpr const char* kStoreSummarySql =
    "SELECT s.id, s.name,\n"
    "  sum(CASE WHEN p.biz_in BETWEEN ?1 AND ?2 THEN 1 ELSE 0 END),\n"
    "  sum(CASE WHEN p.status='out' AND p.biz_out BETWEEN ?1 AND ?2 THEN 1 ELSE 0 END),\n"
    "  sum(CASE WHEN p.status='out' AND p.biz_out BETWEEN ?1 AND ?2 THEN p.fee_before ELSE 0 END),\n"
    "  sum(CASE WHEN p.status='out' AND p.biz_out BETWEEN ?1 AND ?2 THEN p.discount_amt ELSE 0 END),\n"
    "  sum(CASE WHEN p.status='out' AND p.biz_out BETWEEN ?1 AND ?2 THEN p.fee_after ELSE 0 END),\n"
    "  sum(CASE WHEN p.status='out' AND p.biz_out BETWEEN ?1 AND ?2 AND p.discount_amt>0 THEN 1 ELSE 0 END),\n"
    "  sum(CASE WHEN p.status='out' AND p.biz_out BETWEEN ?1 AND ?2 AND p.full_discount=1 THEN 1 ELSE 0 END),\n"
    "  avg(CASE WHEN p.status='out' AND p.biz_out BETWEEN ?1 AND ?2 THEN p.park_min END),\n"
    "  max(CASE WHEN p.status='out' AND p.biz_out BETWEEN ?1 AND ?2 THEN p.park_min END)\n"
    "FROM stores s LEFT JOIN parks p ON p.store_id=s.id AND p.status!='void'\n"
    "  AND (p.biz_in BETWEEN ?1 AND ?2 OR p.biz_out BETWEEN ?1 AND ?2)\n"
    "GROUP BY s.id, s.name, s.sort\n"
    "HAVING s.id IN (SELECT id FROM stores WHERE active=1) OR count(p.id)>0\n"
    "ORDER BY s.sort, s.id";

}  // namespace

std::int64_t rounded_average(double value) {
    if (std::isnan(value)) return 0;
    const double r = std::round(value);  // halves away from zero
    if (r >= 9223372036854775808.0) return kMax;
    if (r < -9223372036854775808.0) return kMin;
    return static_cast<std::int64_t>(r);
}

std::optional<int> stamp_hour(std::string_view stamp) {
    if (stamp.size() < 13) return std::nullopt;
    const auto continuation = [&](std::size_t i) {
        return i < stamp.size() && (static_cast<unsigned char>(stamp[i]) & 0xC0) == 0x80;
    };
    if (continuation(11) || continuation(13)) return std::nullopt;
    const char a = stamp[11];
    const char b = stamp[12];
    if (b < '0' || b > '9') return std::nullopt;
    int hour = 0;
    if (a == '+') hour = b - '0';
    else if (a >= '0' && a <= '9') hour = (a - '0') * 10 + (b - '0');
    else return std::nullopt;
    if (hour > 23) return std::nullopt;  // a table of 24 hours: anything else is not counted
    return hour;
}

std::vector<StoreSummary> Store::store_summary(std::string_view from, std::string_view to) {
    std::vector<StoreSummary> out;
    auto st = db_.cached(kStoreSummarySql);
    if (!st || !st->bind(1, from) || !st->bind(2, to)) return out;
    for (;;) {
        auto row = st->step();
        if (!row || !*row) break;
        auto id = st->column_int(0);
        auto name = st->column_text(1);
        if (!id || !name) continue;
        StoreSummary s;
        s.store_id = *id;
        s.name = std::move(*name);
        s.in_cnt = aggregate_int(*st, 2);
        s.out_cnt = aggregate_int(*st, 3);
        s.fee_before = aggregate_int(*st, 4);
        s.discount_amt = aggregate_int(*st, 5);
        s.fee_after = aggregate_int(*st, 6);
        s.discount_cnt = aggregate_int(*st, 7);
        s.full_cnt = aggregate_int(*st, 8);
        s.avg_min = rounded_average(st->column_number(9).value_or(0.0));
        s.max_min = aggregate_int(*st, 10);
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<DayTotals> Store::daily_totals(std::string_view from, std::string_view to) {
    std::vector<DayTotals> out;
    const auto first = parse_date(from);
    const auto last = parse_date(to);
    if (!first || !last || *last < *first) return out;
    for (auto day = *first; day <= *last; day += std::chrono::days{1}) {
        DayTotals t;
        t.date = date_text(day);
        std::int64_t weighted = 0;
        for (const StoreSummary& s : store_summary(t.date, t.date)) {
            t.in_cnt = add_sat(t.in_cnt, s.in_cnt);
            t.out_cnt = add_sat(t.out_cnt, s.out_cnt);
            t.fee_before = add_sat(t.fee_before, s.fee_before);
            t.discount_amt = add_sat(t.discount_amt, s.discount_amt);
            t.fee_after = add_sat(t.fee_after, s.fee_after);
            t.full_cnt = add_sat(t.full_cnt, s.full_cnt);
            weighted = add_sat(weighted, mul_sat(s.out_cnt, s.avg_min));
        }
        t.avg_min = t.out_cnt > 0 ? weighted / t.out_cnt : 0;
        out.push_back(std::move(t));
    }
    return out;
}

std::vector<DiscountUsage> Store::discount_usage(std::string_view from, std::string_view to) {
    std::vector<DiscountUsage> out;
    const auto parks = query_parks("WHERE status='out' AND biz_out BETWEEN ?1 AND ?2",
                                   {sql::text(std::string(from)), sql::text(std::string(to))});
    std::vector<std::size_t> counted;  // rows already counted for the current record
    for (const Park& park : parks) {
        counted.clear();
        for (const AppliedDiscount& d : park.discounts) {
            std::size_t at = 0;
            while (at < out.size() && !(out[at].store_name == park.store_name && out[at].name == d.name)) ++at;
            if (at == out.size()) out.push_back(DiscountUsage{park.store_name, d.name, 0, 0, 0});
            DiscountUsage& row = out[at];
            if (std::find(counted.begin(), counted.end(), at) == counted.end()) {
                row.cars = add_sat(row.cars, 1);
                counted.push_back(at);
            }
            row.sheets = add_sat(row.sheets, 1);
            row.minutes = add_sat(row.minutes, d.minutes);
        }
    }
    return out;
}

std::vector<HourCount> Store::hourly_counts(std::string_view from, std::string_view to) {
    std::vector<HourCount> table(24);
    for (int h = 0; h < 24; ++h) table[static_cast<std::size_t>(h)].hour = h;
    const auto parks =
        query_parks("WHERE status!='void' AND (biz_in BETWEEN ?1 AND ?2 OR biz_out BETWEEN ?1 AND ?2)",
                    {sql::text(std::string(from)), sql::text(std::string(to))});
    for (const Park& park : parks) {
        if (in_range(park.biz_in, from, to)) {
            if (auto h = stamp_hour(park.in_at)) {
                HourCount& row = table[static_cast<std::size_t>(*h)];
                row.in_cnt = add_sat(row.in_cnt, 1);
            }
        }
        if (park.status == ParkStatus::Out && park.out_at && park.biz_out && in_range(*park.biz_out, from, to)) {
            if (auto h = stamp_hour(*park.out_at)) {
                HourCount& row = table[static_cast<std::size_t>(*h)];
                row.out_cnt = add_sat(row.out_cnt, 1);
                row.amount = add_sat(row.amount, park.fee_after);
            }
        }
    }
    std::vector<HourCount> out;
    for (const HourCount& row : table)
        if (row.in_cnt > 0 || row.out_cnt > 0) out.push_back(row);
    return out;
}

std::optional<ClosingInfo> Store::last_closing(std::string_view date) {
    auto st = db_.cached(
        "SELECT version, closed_at, total_after, handover_cnt FROM closings WHERE kind='day' AND from_date=?1 "
        "ORDER BY version DESC LIMIT 1");
    if (!st || !st->bind(1, date)) return std::nullopt;
    auto row = st->step();
    if (!row || !*row) return std::nullopt;
    auto version = st->column_int(0);
    auto closed_at = st->column_text(1);
    auto total = st->column_int(2);
    auto handover = st->column_int(3);
    if (!version || !closed_at || !total || !handover) return std::nullopt;
    return ClosingInfo{*version, std::move(*closed_at), *total, *handover};
}

DbStats Store::stats() {
    DbStats out;
    const auto size_of = [](const std::filesystem::path& file) -> std::int64_t {
        std::error_code ec;
        const auto n = std::filesystem::file_size(file, ec);
        return ec ? 0 : static_cast<std::int64_t>(n);
    };
    const std::filesystem::path db_file = database_path();
    std::filesystem::path wal_file = db_file;
    wal_file += "-wal";
    out.file_bytes = add_sat(size_of(db_file), size_of(wal_file));
    if (auto n = db_.query_int("SELECT count(*) FROM parks"); n && *n) out.parks = **n;
    if (auto n = db_.query_int("SELECT count(*) FROM audit"); n && *n) out.audit_rows = **n;
    if (auto st = db_.prepare("SELECT coalesce(min(biz_in),'') FROM parks")) {
        if (auto row = st->step(); row && *row) out.oldest_biz = st->column_text(0).value_or("");
    }
    return out;
}

}  // namespace pomi
