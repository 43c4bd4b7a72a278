// The one-pass period scan against the plain SQL of the report rules: random
// data sets (odd dates, hours and discount lists included) and many ranges.
#include <algorithm>
#include <chrono>
#include <random>

#include "park_rows.h"
#include "store_fixture.h"

namespace pomi::test {
namespace {

// ---- the report rules as plain SQL ----

// A statement with the range bound to ?1 and ?2.
Result<sql::Stmt> over_range(sql::Db& db, const std::string& text, const std::string& from, const std::string& to) {
    // Prepares text and binds from and to. Failures only add non-fatal test failures; the returned
    // error makes callers' `st &&` loops produce no rows.
    auto st = db.prepare(text);
    EXPECT_TRUE(st && st->bind(1, std::string_view(from)) && st->bind(2, std::string_view(to)))
        << (st ? "" : st.error().text());
    return st;
}

std::vector<StoreSummary> summary_by_sql(sql::Db& db, const std::string& from, const std::string& to) {
    // Reference for store_summary. The join drops void records and those with neither date in
    // range. HAVING keeps active stores with no records but drops inactive stores without any, and
    // store ids absent from stores never appear. Counts and sums of exits need status 'out' and
    // biz_out in range; entries need only biz_in. Text BETWEEN matches nothing when from > to.
    auto st = over_range(db,
        "SELECT s.id, s.name,"
        " sum(CASE WHEN p.biz_in BETWEEN ?1 AND ?2 THEN 1 ELSE 0 END),"
        " sum(CASE WHEN p.status='out' AND p.biz_out BETWEEN ?1 AND ?2 THEN 1 ELSE 0 END),"
        " sum(CASE WHEN p.status='out' AND p.biz_out BETWEEN ?1 AND ?2 THEN p.fee_before ELSE 0 END),"
        " sum(CASE WHEN p.status='out' AND p.biz_out BETWEEN ?1 AND ?2 THEN p.discount_amt ELSE 0 END),"
        " sum(CASE WHEN p.status='out' AND p.biz_out BETWEEN ?1 AND ?2 THEN p.fee_after ELSE 0 END),"
        " sum(CASE WHEN p.status='out' AND p.biz_out BETWEEN ?1 AND ?2 AND p.discount_amt>0 THEN 1 ELSE 0 END),"
        " sum(CASE WHEN p.status='out' AND p.biz_out BETWEEN ?1 AND ?2 AND p.full_discount=1 THEN 1 ELSE 0 END),"
        " avg(CASE WHEN p.status='out' AND p.biz_out BETWEEN ?1 AND ?2 THEN p.park_min END),"
        " max(CASE WHEN p.status='out' AND p.biz_out BETWEEN ?1 AND ?2 THEN p.park_min END)"
        " FROM stores s LEFT JOIN parks p ON p.store_id=s.id AND p.status!='void'"
        " AND (p.biz_in BETWEEN ?1 AND ?2 OR p.biz_out BETWEEN ?1 AND ?2)"
        " GROUP BY s.id, s.name, s.sort HAVING s.id IN (SELECT id FROM stores WHERE active=1) OR count(p.id)>0"
        " ORDER BY s.sort, s.id", from, to);
    std::vector<StoreSummary> out;
    while (st && st->step().value_or(false)) {
        const auto n = [&](int col) { return st->column_int(col).value_or(0); };
        // The order follows StoreSummary: id, name, in, out, fee before, discount, fee after,
        // discount count, full count, avg, max. An average with no value becomes 0 before
        // rounding.
        out.push_back({n(0), st->column_text(1).value_or("?"), n(2), n(3), n(4), n(5), n(6), n(7), n(8),
                       rounded_average(st->column_number(9).value_or(0)), n(10)});
    }
    return out;
}

// Reference for daily_totals: one row per calendar day from from to to, each the sum of single-day
// store summaries. A bad date or from > to gives no rows.
std::vector<DayTotals> days_by_sql(sql::Db& db, const std::string& from, const std::string& to) {
    using namespace std::chrono;
    std::vector<DayTotals> out;
    const auto parse = [](const std::string& text) -> std::optional<sys_days> {
        int y = 0;
        unsigned m = 0, d = 0;
        char tail = 0;
        // The size check and a rejected trailing char require exactly YYYY-MM-DD. "2026-13-01"
        // scans, but ymd.ok() rejects it.
        if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &tail) != 3) return std::nullopt;
        const year_month_day ymd{year{y}, month{m}, day{d}};
        return ymd.ok() ? std::optional<sys_days>(sys_days{ymd}) : std::nullopt;
    };
    const auto first = parse(from), last = parse(to);
    if (!first || !last) return out;
    for (sys_days d = *first; d <= *last; d += days{1}) {
        const year_month_day ymd{d};
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
        DayTotals t{text, 0, 0, 0, 0, 0, 0, 0};
        std::int64_t weighted = 0;
        for (const StoreSummary& s : summary_by_sql(db, text, text)) {
            t.in_cnt += s.in_cnt;
            t.out_cnt += s.out_cnt;
            t.fee_before += s.fee_before;
            t.discount_amt += s.discount_amt;
            t.fee_after += s.fee_after;
            t.full_cnt += s.full_cnt;
            // The day average weights each store's rounded average by its exits. For example, 2
            // exits averaging 30 and 1 averaging 61 give (60 + 61) / 3 = 40, truncated.
            weighted += s.out_cnt * s.avg_min;
        }
        t.avg_min = t.out_cnt > 0 ? weighted / t.out_cnt : 0;
        out.push_back(t);
    }
    return out;
}

// The rows of the discount usage, in name order (the rules leave their order to the database).
std::vector<DiscountUsage> usage_by_sql(sql::Db& db, const std::string& from, const std::string& to) {
    // Sheets are rows of json_each; a discounts text that is not valid JSON counts as no sheets.
    // cars counts distinct records, sheets counts rows, minutes sums the sheet minutes, for
    // settled records with biz_out in range.
    auto st = over_range(db,
        "SELECT p.store_name, j.value->>'name' AS name, count(DISTINCT p.id), count(*), sum(j.value->>'minutes')"
        " FROM parks p, json_each(CASE WHEN json_valid(p.discounts) THEN p.discounts ELSE '[]' END) j"
        " WHERE p.status='out' AND p.biz_out BETWEEN ?1 AND ?2 GROUP BY p.store_name, name"
        " ORDER BY p.store_name, name", from, to);
    std::vector<DiscountUsage> out;
    while (st && st->step().value_or(false))
        out.push_back({st->column_text(0).value_or("?"), st->column_text(1).value_or("?"),
                       st->column_int(2).value_or(-1), st->column_int(3).value_or(-1), st->column_int(4).value_or(-1)});
    return out;
}

std::vector<HourCount> hours_by_sql(sql::Db& db, const std::string& from, const std::string& to) {
    // An hour is the two chars at position 12. It needs 13 chars, two digits or "+" and a digit,
    // and a value ≤ 23. "+5" counts as hour 5; "99", "24", "ab", "2:" and 9-char stamps are left
    // out.
    const auto hour_ok = [](const char* col) {
        const std::string piece = std::string("substr(") + col + ",12,2)";
        return std::string("length(") + col + ")>=13 AND (" + piece + " GLOB '[0-9][0-9]' OR " + piece +
               " GLOB '+[0-9]') AND CAST(" + piece + " AS INTEGER)<=23";
    };
    // Entries are counted at the hour of in_at for non-void records. Exits are counted at the hour
    // of out_at, with fee_after as amount, for settled ones, then merged per hour.
    auto st = over_range(db,
        "SELECT h, sum(i), sum(o), sum(a) FROM ("
        " SELECT CAST(substr(in_at,12,2) AS INTEGER) h, 1 i, 0 o, 0 a FROM parks"
        "  WHERE status!='void' AND biz_in BETWEEN ?1 AND ?2 AND " + hour_ok("in_at") +
        " UNION ALL SELECT CAST(substr(out_at,12,2) AS INTEGER), 0, 1, fee_after FROM parks"
        "  WHERE status='out' AND out_at IS NOT NULL AND biz_out BETWEEN ?1 AND ?2 AND " + hour_ok("out_at") +
        ") GROUP BY h ORDER BY h", from, to);
    std::vector<HourCount> out;
    while (st && st->step().value_or(false)) {
        const auto n = [&](int col) { return st->column_int(col).value_or(-1); };
        // Column 0, the hour, goes third in the braces, so HourCount's member order decides where
        // each column lands.
        out.push_back({n(1), n(2), n(0), n(3)});
    }
    return out;
}

// Sorts by store name, then sheet name, so the store's own row order does not matter in the
// comparison.
std::vector<DiscountUsage> in_name_order(std::vector<DiscountUsage> rows) {
    std::sort(rows.begin(), rows.end(), [](const DiscountUsage& a, const DiscountUsage& b) {
        return std::tie(a.store_name, a.name) < std::tie(b.store_name, b.name);
    });
    return rows;
}

// ---- random data ----

class PeriodScanDiffTest : public StoreTest {
protected:
    // A fixed seed makes every data set and range repeat from run to run.
    std::mt19937 rng{20261122};

    int pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
    bool chance(int percent) { return pick(100) < percent; }

    std::string day(int d) {  // day 0 is 2026-10-29; 2026-11-01 is day 3
        using namespace std::chrono;
        const year_month_day ymd{sys_days{2026y / 10 / 29} + days{d}};
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
        return text;
    }
    // 4% of stamps get a malformed hour, 2% are cut to 9 chars; minutes run 10–59, so they always
    // have two digits.
    std::string stamp(const std::string& date) {
        char hour[8];
        if (chance(4)) {
            const char* odd[] = {"+5", "99", "ab", "24", "2"};
            std::snprintf(hour, sizeof hour, "%s", odd[pick(5)]);
        } else {
            std::snprintf(hour, sizeof hour, "%02d", pick(24));
        }
        if (chance(2)) return date.substr(0, 9);  // too short to hold an hour
        return date + " " + hour + ":" + std::to_string(10 + pick(50)) + ":00";
    }
    // 55% empty lists and some invalid text. Otherwise 1–3 sheets with minutes from -20 to 179,
    // negatives included.
    std::string discounts() {
        if (chance(55)) return "[]";
        if (chance(5)) return "not a list";
        const char* names[] = {"할인권 1시간", "업무협의", "주차권"};
        std::string out = "[";
        for (int i = 0, n = 1 + pick(3); i < n; ++i) {
            if (i > 0) out += ",";
            out += std::string("{\"name\":\"") + names[pick(3)] + "\",\"full\":" + (chance(20) ? "true" : "false") +
                   ",\"minutes\":" + std::to_string(pick(200) - 20) + "}";
        }
        return out + "]";
    }

    // Four stores (one hidden, two of the same name, sorted apart from their
    // ids) and `n` records over about three weeks; with `in_order` the entry
    // dates rise with the ticket numbers, as the program writes them.
    void make_data(int n, bool in_order) {
        // Store 3 is inactive, stores 1 and 4 share a name, and sort gives the order 패션, 외부,
        // 공예관(4), 공예관(1), with ties on sort broken by id.
        exec("DELETE FROM parks; DELETE FROM stores;"
             "INSERT INTO stores(id, name, sort, active, color, base_min, base_fee, unit_min, unit_fee) VALUES"
             " (1,'공예관',2,1,0,30,2000,30,2000), (2,'패션',0,1,0,30,2000,30,2000),"
             " (3,'외부',1,0,0,30,2000,30,2000), (4,'공예관',1,1,0,30,2000,30,2000)");
        const char* statuses[] = {"in", "out", "out", "out", "out", "void", "handover"};
        // Id 99 has no store row; id 4 is drawn twice as often.
        const std::int64_t store_ids[] = {1, 2, 3, 4, 4, 99};
        exec("BEGIN");
        for (int i = 0; i < n; ++i) {
            // In order, entry days climb from day 3 to at most day 22; otherwise any day 0–23.
            const int d = in_order ? 3 + i * 20 / n : pick(24);
            std::string biz_in = day(d);
            const std::string in_at = stamp(biz_in);
            // in_at was built from the valid date first, so only biz_in becomes odd.
            if (chance(3)) biz_in = chance(50) ? biz_in.substr(0, 9) : "2026-13-01";  // odd dates
            const std::string status = statuses[pick(7)];
            // Odd data too: cancelled or handed-over records with a settlement date.
            const bool settled = status == "out" || (status != "in" && chance(30));
            std::optional<std::string> biz_out, out_at;
            if (settled) {
                // biz_out usually copies biz_in, odd values included. out_at is sometimes missing,
                // and one in five falls on the next day.
                biz_out = chance(5) ? day(pick(24)) : biz_in;
                out_at = chance(3) ? std::optional<std::string>() : stamp(chance(20) ? day(d + 1) : day(d));
            }
            auto st = db().run(
                "INSERT INTO parks(last4, plate, status, store_id_in, store_id, store_name, in_at, out_at, biz_in,"
                " biz_out, park_min, fee_before, discount_amt, fee_after, full_discount, discounts, created_at)"
                " VALUES('1234','12가 1234',?1,?2,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?4)",
                {sql::text(status), sql::integer(store_ids[pick(6)]), sql::text(chance(50) ? "공예관" : "패션"),
                 sql::text(in_at), out_at ? sql::text(*out_at) : sql::null(), sql::text(biz_in),
                 biz_out ? sql::text(*biz_out) : sql::null(), sql::integer(pick(2000) - 10),
                 sql::integer(pick(100000) - 1000), sql::integer(chance(50) ? 0 : pick(5000) - 100),
                 sql::integer(pick(100000) - 1000),
                 sql::flag(chance(15)), sql::text(discounts())});
            ASSERT_TRUE(st.has_value()) << st.error().text();
        }
        exec("COMMIT");
    }
};

TEST_F(PeriodScanDiffTest, AgreesWithThePlainSqlOfTheReportRulesOnRandomDataAndRanges) {
    int ranges = 0;
    for (int set = 0; set < 6; ++set) {
        // Set 0 is empty; odd sets have entry dates rising with ids.
        make_data(set == 0 ? 0 : 60 + pick(300), set % 2 == 1);
        for (int r = 0; r < 50; ++r, ++ranges) {
            // Days 24–25 hold no entries, and a random end may fall before the start, which gives
            // an empty range.
            const int a = pick(26), b = chance(10) ? pick(26) : a + pick(10);  // some ranges run backwards
            const std::string from = day(a), to = day(b);
            SCOPED_TRACE("data set " + std::to_string(set) + ", " + from + " ~ " + to);
            const auto stores = summary_by_sql(db(), from, to);
            const auto days = days_by_sql(db(), from, to);
            const auto usage = usage_by_sql(db(), from, to);
            const auto hours = hours_by_sql(db(), from, to);
            ASSERT_EQ(s().store_summary(from, to), stores);
            ASSERT_EQ(s().daily_totals(from, to), days);
            ASSERT_EQ(in_name_order(s().discount_usage(from, to)), usage);
            const ClosingReport report = s().closing_report(from, to);
            ASSERT_EQ(report.stores, stores);
            // A one-day closing report has no day rows.
            ASSERT_EQ(report.days, from == to ? std::vector<DayTotals>{} : days);
            ASSERT_EQ(in_name_order(report.discount_usage), usage);
            ASSERT_EQ(report.hours, hours);
        }
    }
    // 6 data sets × 50 ranges; any failed ASSERT returns before this line.
    EXPECT_EQ(ranges, 300);
}

}  // namespace
}  // namespace pomi::test
