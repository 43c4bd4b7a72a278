#include "store/period_scan.h"

#include <algorithm>
#include <array>
#include <functional>
#include <cmath>
#include <iterator>
#include <limits>

#include "core/src/calendar.h"
#include "core/src/saturating.h"

namespace pomi {
namespace {

// The day of a strict "YYYY-MM-DD" text with a real calendar date.
std::optional<std::chrono::sys_days> day_of(std::string_view text) {
    const auto date = read_date(text);
    return date ? std::optional<std::chrono::sys_days>(*date) : std::nullopt;
}

bool in_range(std::string_view value, std::string_view from, std::string_view to) {
    return from <= value && value <= to;
}

// A number column as the sums read it: an integer as it is, a real rounded,
// anything else 0.
std::int64_t number_of(const sql::Stmt& st, int col) {
    if (auto v = st.column_int(col)) return *v;
    if (auto d = st.column_number(col)) return rounded_average(*d);
    return 0;
}

// The figures of one store over some records: the entries, and the exits
// (status 'out' with biz_out in range) with their sums.
struct Tally {
    std::int64_t in = 0;
    std::int64_t out = 0;
    std::int64_t before = 0;
    std::int64_t discount = 0;
    std::int64_t after = 0;
    std::int64_t discount_cnt = 0;
    std::int64_t full = 0;
    double minutes = 0;  // summed as doubles, like SQL avg()
    std::optional<std::int64_t> longest;
    std::int64_t rows = 0;  // every record of the store in range

    struct Exit {
        std::int64_t park_min, before, discount, after;
        bool full;
    };
    void add_exit(const Exit& e) {
        out = saturating_add(out, 1);
        before = saturating_add(before, e.before);
        discount = saturating_add(discount, e.discount);
        after = saturating_add(after, e.after);
        if (e.discount > 0) discount_cnt = saturating_add(discount_cnt, 1);
        if (e.full) full = saturating_add(full, 1);
        minutes += static_cast<double>(e.park_min);
        longest = longest ? std::max(*longest, e.park_min) : e.park_min;
    }
    std::int64_t average() const { return out > 0 ? rounded_average(minutes / static_cast<double>(out)) : 0; }
};

struct StoreRef {
    std::int64_t id;
    std::string name;
    bool active;
};

// Every store by sort, then id; rows whose id or name cannot be read are
// left out, and a failing read gives the stores read so far and clears `whole`.
std::vector<StoreRef> read_stores(sql::Db& db, bool& whole) {
    std::vector<StoreRef> out;
    auto st = db.cached("SELECT id, name, active FROM stores ORDER BY sort, id");
    if (!st) {
        whole = false;
        return out;
    }
    for (;;) {
        auto row = st->step();
        if (!row) whole = false;
        if (!row || !*row) break;
        auto id = st->column_int(0);
        auto name = st->column_text(1);
        if (!id || !name) continue;
        out.push_back({*id, std::move(*name), st->column_int(2) == 1});
    }
    return out;
}

void count_discounts(std::vector<DiscountUsage>& out, std::string_view store_name,
                     const std::vector<AppliedDiscount>& discounts) {
    std::vector<std::size_t> counted;  // rows this record has counted already
    for (const AppliedDiscount& d : discounts) {
        std::size_t at = 0;
        while (at < out.size() && !(out[at].store_name == store_name && out[at].name == d.name)) ++at;
        if (at == out.size()) out.push_back(DiscountUsage{std::string(store_name), d.name, 0, 0, 0});
        DiscountUsage& usage = out[at];
        if (std::find(counted.begin(), counted.end(), at) == counted.end()) {
            usage.cars = saturating_add(usage.cars, 1);
            counted.push_back(at);
        }
        usage.sheets = saturating_add(usage.sheets, 1);
        usage.minutes = saturating_add(usage.minutes, d.minutes);
    }
}

// The non-void records with biz_in or biz_out in [?1, ?2]. Records are
// written in the order cars enter, so those of a period lie in one stretch of
// ids, [?3, ?4] (period_ids): walking the table along that stretch is much
// cheaper than one look-up per record through the date indexes. The date
// tests stay, so the rows are exactly those of the tests alone ("+" keeps
// them off the indexes inside the stretch).
constexpr const char* kPeriodSql =
    "SELECT status, store_id, store_name, in_at, out_at, biz_in, biz_out, park_min, fee_before, discount_amt,\n"
    "  fee_after, full_discount, discounts FROM parks\n"
    "WHERE id BETWEEN ?3 AND ?4 AND status!='void' AND (+biz_in BETWEEN ?1 AND ?2 OR +biz_out BETWEEN ?1 AND ?2)";
// The statements that find the stretch of ids of one date column's range.
struct DateIndexSql {
    const char* first_value;  // the smallest value in [?1, ?2]
    const char* step;         // first and last id of the value ?1, and the next value up to ?2
    const char* walk;         // smallest and largest id of the values in [?1, ?2]
};
constexpr DateIndexSql kByEntry{
    "SELECT biz_in FROM parks WHERE biz_in>=?1 AND biz_in<=?2 ORDER BY biz_in LIMIT 1",
    "SELECT (SELECT id FROM parks WHERE biz_in=?1 ORDER BY id LIMIT 1),"
    " (SELECT id FROM parks WHERE biz_in=?1 ORDER BY id DESC LIMIT 1),"
    " (SELECT biz_in FROM parks WHERE biz_in>?1 AND biz_in<=?2 ORDER BY biz_in LIMIT 1)",
    "SELECT min(id), max(id) FROM parks WHERE biz_in>=?1 AND biz_in<=?2"};
constexpr DateIndexSql kByExit{
    "SELECT biz_out FROM parks WHERE biz_out>=?1 AND biz_out<=?2 ORDER BY biz_out LIMIT 1",
    "SELECT (SELECT id FROM parks WHERE biz_out=?1 ORDER BY id LIMIT 1),"
    " (SELECT id FROM parks WHERE biz_out=?1 ORDER BY id DESC LIMIT 1),"
    " (SELECT biz_out FROM parks WHERE biz_out>?1 AND biz_out<=?2 ORDER BY biz_out LIMIT 1)",
    "SELECT min(id), max(id) FROM parks WHERE biz_out>=?1 AND biz_out<=?2"};

using IdSpan = std::optional<std::pair<std::int64_t, std::int64_t>>;

void widen(IdSpan& span, std::int64_t lo, std::int64_t hi) {
    span = span ? std::pair{std::min(span->first, lo), std::max(span->second, hi)} : std::pair{lo, hi};
}

// Widens `span` to the smallest and largest id of the records whose date
// column lies in [from, to], from that column's index alone. The entries of
// one date follow each other in id order, so a date costs three seeks (its
// first and last entry, the next date) instead of a walk over all its
// entries; past 400 distinct values (odd data) the rest is walked. False when
// a read fails.
bool widen_by_index(sql::Db& db, const DateIndexSql& sql_of, std::string_view from, std::string_view to,
                    IdSpan& span) {
    constexpr int kMaxValues = 400;
    std::optional<std::string> value;
    {
        auto st = db.cached(sql_of.first_value);
        if (!st || !st->bind(1, from) || !st->bind(2, to)) return false;
        auto row = st->step();
        if (!row) return false;
        if (!*row) return true;  // nothing in range
        value = st->column_text(0);
        if (!value) return false;
    }
    auto st = db.cached(sql_of.step);
    if (!st) return false;
    for (int n = 0; value && n < kMaxValues; ++n) {
        if (!st->bind(1, std::string_view(*value)) || !st->bind(2, to)) return false;
        auto row = st->step();
        if (!row || !*row) return false;
        auto lo = st->column_int(0);
        auto hi = st->column_int(1);
        if (lo && hi) widen(span, *lo, *hi);
        value = st->column_is_null(2) ? std::nullopt : st->column_text(2);
        if (!value && !st->column_is_null(2)) return false;
        st->reset();
    }
    if (!value) return true;
    auto walk = db.cached(sql_of.walk);
    if (!walk || !walk->bind(1, std::string_view(*value)) || !walk->bind(2, to)) return false;
    auto row = walk->step();
    if (!row || !*row) return false;
    auto lo = walk->column_int(0);
    auto hi = walk->column_int(1);
    if (lo && hi) widen(span, *lo, *hi);
    return true;
}

// The smallest and largest id of the records with biz_in or biz_out in
// [from, to], from the two date indexes alone; nothing when there is none.
// False when a read failed.
bool period_ids(sql::Db& db, std::string_view from, std::string_view to, IdSpan& out) {
    return widen_by_index(db, kByEntry, from, to, out) && widen_by_index(db, kByExit, from, to, out);
}

// One record of the period as the tallies see it, valid until the next row:
// the statement on its row (columns as in kPeriodSql) and what every tally
// asks first.
struct PeriodRow {
    const sql::Stmt& st;
    std::optional<std::string_view> biz_in;
    std::optional<std::string_view> biz_out;
    bool in_counts;                    // an entry: biz_in in range
    std::optional<Tally::Exit> exit;   // an exit: status 'out' with biz_out in range, its sums read once
};

// Walks the non-void records with biz_in or biz_out in [from, to] and hands
// each readable one to `add`. False when a read failed: the rows handed so
// far are all there is.
bool read_period_rows(sql::Db& db, std::string_view from, std::string_view to,
                      const std::function<void(const PeriodRow&)>& add) {
    IdSpan ids;
    if (!period_ids(db, from, to, ids)) return false;
    if (!ids) return true;  // nothing in range
    auto st = db.cached(kPeriodSql);
    if (!st || !st->bind(1, from) || !st->bind(2, to) || !st->bind(3, ids->first) || !st->bind(4, ids->second))
        return false;
    for (;;) {
        auto row = st->step();
        if (!row) return false;  // an error ends the figures with the rows read so far
        if (!*row) return true;
        const auto status = st->column_view(0);
        if (!status) continue;
        const auto biz_in = st->column_view(5);
        const auto biz_out = st->column_view(6);
        const bool out_counts = *status == "out" && biz_out && in_range(*biz_out, from, to);
        add(PeriodRow{*st, biz_in, biz_out, biz_in && in_range(*biz_in, from, to),
                      out_counts ? std::optional<Tally::Exit>(Tally::Exit{number_of(*st, 7), number_of(*st, 8),
                                                                          number_of(*st, 9), number_of(*st, 10),
                                                                          st->column_int(11) == 1})
                                 : std::nullopt});
    }
}

struct DayRange {
    std::chrono::sys_days first;
    std::chrono::sys_days last;
};

// The per-store totals, and with a day range one column of them per day.
class StoreTally {
public:
    StoreTally(std::vector<StoreRef> stores, std::optional<DayRange> days)
        : stores_(std::move(stores)), days_(days), totals_(stores_.size()), per_day_(day_count() * stores_.size()) {}

    void add(const PeriodRow& row) {
        const auto store_id = row.st.column_int(1);
        if (!store_id) return;
        std::size_t s = 0;
        while (s < stores_.size() && stores_[s].id != *store_id) ++s;
        if (s == stores_.size()) return;
        Tally& t = totals_[s];
        t.rows += 1;
        if (row.in_counts) t.in = saturating_add(t.in, 1);
        if (row.exit) t.add_exit(*row.exit);
        if (!days_) return;
        if (row.in_counts) {
            if (auto d = day_index(*row.biz_in)) per_day_[*d * stores_.size() + s].in += 1;
        }
        if (row.exit) {
            if (auto d = day_index(*row.biz_out)) per_day_[*d * stores_.size() + s].add_exit(*row.exit);
        }
    }

    std::vector<StoreSummary> summaries() const {
        std::vector<StoreSummary> out;
        for (std::size_t s = 0; s < stores_.size(); ++s) {
            const Tally& t = totals_[s];
            if (!stores_[s].active && t.rows == 0) continue;  // a hidden store only with records in range
            out.push_back(StoreSummary{stores_[s].id, stores_[s].name, t.in, t.out, t.before, t.discount, t.after,
                                       t.discount_cnt, t.full, t.average(), t.longest.value_or(0)});
        }
        return out;
    }

    std::vector<DayTotals> days() const {
        std::vector<DayTotals> out;
        for (std::size_t d = 0; d < day_count(); ++d) {
            DayTotals day{date_text(std::chrono::year_month_day{days_->first + std::chrono::days{d}}), 0, 0, 0, 0, 0, 0, 0};
            std::int64_t weighted = 0;
            for (std::size_t s = 0; s < stores_.size(); ++s) {
                const Tally& t = per_day_[d * stores_.size() + s];
                day.in_cnt = saturating_add(day.in_cnt, t.in);
                day.out_cnt = saturating_add(day.out_cnt, t.out);
                day.fee_before = saturating_add(day.fee_before, t.before);
                day.discount_amt = saturating_add(day.discount_amt, t.discount);
                day.fee_after = saturating_add(day.fee_after, t.after);
                day.full_cnt = saturating_add(day.full_cnt, t.full);
                // The stores' averages enter already rounded, weighted by their exits.
                weighted = saturating_add(weighted, saturating_mul(t.out, t.average()));
            }
            day.avg_min = day.out_cnt > 0 ? weighted / day.out_cnt : 0;
            out.push_back(std::move(day));
        }
        return out;
    }

private:
    std::size_t day_count() const {
        return days_ ? static_cast<std::size_t>((days_->last - days_->first).count() + 1) : 0;
    }
    // Records come in runs of one date: the last text read is kept with its day.
    std::optional<std::size_t> day_index(std::string_view biz) {
        if (biz == last_text_) return last_day_;
        const auto d = day_of(biz);  // strict: the text is exactly that day's "YYYY-MM-DD"
        last_text_ = biz;
        last_day_ = !d || *d < days_->first || *d > days_->last
                        ? std::nullopt
                        : std::optional<std::size_t>((*d - days_->first).count());
        return last_day_;
    }

    std::vector<StoreRef> stores_;
    std::optional<DayRange> days_;
    std::vector<Tally> totals_;
    std::vector<Tally> per_day_;  // day by day, each day's stores in the order of stores_
    std::string last_text_;
    std::optional<std::size_t> last_day_;
};

// Entries by the hour of in_at, exits and their fees by the hour of out_at.
class HourTally {
public:
    HourTally() {
        for (std::size_t h = 0; h < hours_.size(); ++h) hours_[h].hour = static_cast<std::int64_t>(h);
    }

    void add(const PeriodRow& row) {
        if (row.in_counts) {
            if (auto h = hour_of(row.st, 3)) hours_[*h].in_cnt += 1;
        }
        if (row.exit) {
            if (auto h = hour_of(row.st, 4)) {
                HourCount& hc = hours_[*h];
                hc.out_cnt += 1;
                hc.amount = saturating_add(hc.amount, row.exit->after);
            }
        }
    }

    // The hours with an entry or an exit.
    std::vector<HourCount> counted() const {
        std::vector<HourCount> out;
        for (const HourCount& h : hours_)
            if (h.in_cnt > 0 || h.out_cnt > 0) out.push_back(h);
        return out;
    }

private:
    static std::optional<std::size_t> hour_of(const sql::Stmt& st, int col) {
        const auto at = st.column_view(col);
        if (!at) return std::nullopt;
        const auto h = stamp_hour(*at);
        return h ? std::optional<std::size_t>(static_cast<std::size_t>(*h)) : std::nullopt;
    }

    std::array<HourCount, 24> hours_{};
};

// The discounts used by the exits, per store and discount name.
class DiscountTally {
public:
    void add(const PeriodRow& row) {
        if (!row.exit) return;
        const auto name = row.st.column_view(2);
        const auto text = row.st.column_view(12);
        if (!name || !text || *text == "[]") return;
        // Most exits share a few discount lists: each distinct text is read once.
        auto known = std::find_if(lists_.begin(), lists_.end(), [&](const auto& entry) { return entry.first == *text; });
        if (known == lists_.end()) {
            // An unreadable list counts as no discounts, as everywhere a record is read.
            lists_.emplace_back(std::string(*text),
                                parse_applied_discounts(*text).value_or(std::vector<AppliedDiscount>{}));
            known = std::prev(lists_.end());
        }
        count_discounts(usage_, *name, known->second);
    }

    std::vector<DiscountUsage> usage() && { return std::move(usage_); }

private:
    std::vector<std::pair<std::string, std::vector<AppliedDiscount>>> lists_;  // discount texts read so far
    std::vector<DiscountUsage> usage_;
};

}  // namespace

std::int64_t rounded_average(double value) {
    if (std::isnan(value)) return 0;
    const double r = std::round(value);  // halves away from zero
    if (r >= 9223372036854775808.0) return kInt64Max;
    if (r < -9223372036854775808.0) return kInt64Min;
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

PeriodFigures scan_period(sql::Db& db, std::string_view from, std::string_view to, unsigned parts) {
    PeriodFigures out;
    const auto first = day_of(from);
    const auto last = day_of(to);
    const bool want_stores = parts & kPartStores;
    const bool want_days = (parts & kPartDays) && first && last && *first <= *last;
    const bool want_discounts = parts & kPartDiscounts;
    const bool want_hours = parts & kPartHours;

    // Store totals count only the records of stores that exist, as a join would.
    std::optional<StoreTally> stores;
    if (want_stores || want_days) {
        const std::optional<DayRange> days = want_days ? std::optional<DayRange>(DayRange{*first, *last}) : std::nullopt;
        stores.emplace(read_stores(db, out.whole), days);
    }
    std::optional<HourTally> hours;
    if (want_hours) hours.emplace();
    std::optional<DiscountTally> discounts;
    if (want_discounts) discounts.emplace();

    const bool read_whole = read_period_rows(db, from, to, [&](const PeriodRow& row) {
        if (stores) stores->add(row);
        if (hours) hours->add(row);
        if (discounts) discounts->add(row);
    });
    out.whole = out.whole && read_whole;

    if (stores && want_stores) out.stores = stores->summaries();
    if (stores && want_days) out.days = stores->days();
    if (hours) out.hours = hours->counted();
    if (discounts) out.discount_usage = std::move(*discounts).usage();
    return out;
}

}  // namespace pomi
