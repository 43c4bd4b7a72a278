/*
 * Checks the store's report queries against one hand-built business day and against tables of edge
 * cases. The ReportTest fixture writes park rows straight into the database through
 * insert_park_row. build_day lays out six records for the 20th plus four from the day before, so
 * every expected figure in the store summary, daily totals and hourly counts can be traced by
 * hand. Later tests check that closing_report returns the same sections as the single queries. The
 * free helpers stamp_hour and rounded_average are tested on their own.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "park_rows.h"
#include "store/policy_text.h"
#include "store_fixture.h"

namespace pomi::test {
namespace {

// The business date of every build_day record except those of the 19th; exits settled after
// midnight still count on this date.
constexpr const char* kDay = "2026-11-20";

// One business day whose figures can be checked by hand (stores: 1 공예관,
// 2 패션, 3 외부주차, in this sort order).
class ReportTest : public StoreTest {
protected:
    void add(ParkRow r) { insert_park_row(db(), r); }

    // Rows go in as a, b, c, d, e, f, g, g, g, so their ids run 1 to 9; the closing report test
    // relies on d being id 4, e id 5 and f id 6.
    void build_day() {
        ParkRow a;  // 공예관: plain exit, 10 minutes
        a.in_at = "2026-11-20 09:05:00";
        a.out_at = "2026-11-20 10:05:00";
        a.park_min = 10;
        a.fee_before = a.fee_after = 2000;
        add(a);

        ParkRow b;  // 공예관: full discount, settled after midnight, counts on the entry's date
        b.in_at = "2026-11-20 10:00:00";
        b.out_at = "2026-11-21 00:20:00";
        b.park_min = 15;
        b.fee_before = 4000;
        b.discount_amt = 4000;
        b.fee_after = 0;
        b.full = true;
        add(b);

        ParkRow c = parked("2026-11-20 11:00:00");  // 공예관: handed over, an entry only
        c.status = "handover";
        add(c);

        ParkRow d = parked("2026-11-20 12:00:00");  // 공예관: cancelled, counts nowhere
        d.status = "void";
        add(d);

        ParkRow e;  // 패션: 23:50 to 00:20
        e.store_id = 2;
        e.store_name = "패션";
        e.in_at = "2026-11-20 23:50:00";
        e.out_at = "2026-11-21 00:20:00";
        e.park_min = 30;
        e.fee_before = 5000;
        e.discount_amt = 1000;
        e.fee_after = 4000;
        add(e);

        ParkRow f;  // 공예관 of the day before
        f.in_at = "2026-11-19 09:00:00";
        f.out_at = "2026-11-19 09:10:00";
        f.park_min = 10;
        f.fee_before = f.fee_after = 1000;
        add(f);
        for (int i = 0; i < 3; ++i) {  // 패션 of the day before: three exits of 20 minutes
            ParkRow g = f;
            g.store_id = 2;
            g.store_name = "패션";
            g.park_min = 20;
            add(g);
        }
    }
};

TEST_F(ReportTest, StoreSummaryOfADayByHand) {
    build_day();
    const auto rows = s().store_summary(kDay, kDay);
    ASSERT_EQ(rows.size(), 3u);
    // 공예관: entries a, b and c make 3 (void d is left out), exits a and b make 2, fees 2000 + 4000
    // = 6000 before and 2000 after; the average of 10 and 15 minutes is 12.5, which rounds to 13,
    // and 15 is the longest.
    EXPECT_EQ(rows[0], (StoreSummary{1, "공예관", 3, 2, 6000, 4000, 2000, 1, 1, 13, 15}));
    EXPECT_EQ(rows[1], (StoreSummary{2, "패션", 1, 1, 5000, 1000, 4000, 1, 0, 30, 30}));
    // A store with no records in the range is still listed, with every figure zero.
    EXPECT_EQ(rows[2], (StoreSummary{3, "외부주차", 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    // The exit settled on the next calendar day belongs to its entry's day only.
    const auto next = s().store_summary("2026-11-21", "2026-11-21");
    ASSERT_EQ(next.size(), 3u);
    for (const auto& row : next) EXPECT_EQ(row.out_cnt + row.in_cnt, 0) << row.name;

    // A range of two days adds both.
    const auto both = s().store_summary("2026-11-19", kDay);
    // 공예관's exits f, a and b make 3; 패션 has the three g exits plus e, making 4.
    EXPECT_EQ(both[0].out_cnt, 3);
    EXPECT_EQ(both[1].out_cnt, 4);
}

TEST_F(ReportTest, EveryRecordOfAPeriodCountsHoweverManyOddDatesItHolds) {
    ParkRow before;
    before.in_at = "2026-10-31 09:00:00";
    add(before);
    // Default rows fall on 2026-11-22, which lets the UPDATE below pick out exactly these 450.
    for (int i = 0; i < 450; ++i) add(ParkRow{});
    ParkRow after;
    after.in_at = "2026-12-01 09:00:00";
    add(after);
    // A distinct date text on each record inside the period, the later texts
    // on the earlier records.
    exec("UPDATE parks SET biz_in='2026-11-15 ' || printf('%04d', 1000-id), "
         "biz_out='2026-11-16 ' || printf('%04d', 1000-id) WHERE biz_in='2026-11-22'");
    struct Case {
        const char* from;
        const char* to;
        std::int64_t records;
    };
    // The 450 rows have ids 2 to 451, so their rewritten dates end in 0998 down to 0549 and
    // compare as text; the second range adds the rows before and after, and the third keeps texts
    // from 0600 up, that is ids 2 to 400, or 399 records.
    for (const Case c : {Case{"2026-11-01", "2026-11-30", 450}, Case{"2026-10-31", "2026-12-01", 452},
                         Case{"2026-11-15 0600", "2026-11-15 0999", 399}}) {
        const auto rows = s().store_summary(c.from, c.to);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0].in_cnt, c.records) << c.from;
    }
    // The rewritten settlement dates fall in November too, so all 450 exits count.
    EXPECT_EQ(s().store_summary("2026-11-01", "2026-11-30")[0].out_cnt, 450);
}

TEST_F(ReportTest, HiddenStoreListedOnlyWithNonVoidRecordsInRange) {
    exec("UPDATE stores SET active=0 WHERE id=3");
    exec("UPDATE stores SET sort=-1 WHERE id=2");  // order follows sort, then id
    struct Case {
        const char* name;
        const char* status;  // "" for no record
        std::vector<std::int64_t> ids;
    };
    // Active stores 2 and 1 always appear, with 2 first because of its lower sort; hidden store 3
    // is added last only when it has a record that is not void.
    const Case cases[] = {
        {"no record", "", {2, 1}},
        {"only a cancelled record", "void", {2, 1}},
        {"a settled record", "out", {2, 1, 3}},
        {"a parked car", "in", {2, 1, 3}},
    };
    for (const Case& c : cases) {
        exec("DELETE FROM parks");
        // An empty status means store 3 gets no record at all in this case.
        if (*c.status) {
            ParkRow r;
            r.store_id = 3;
            r.store_name = "외부주차";
            r.status = c.status;
            add(r);
        }
        std::vector<std::int64_t> ids;
        // 2026-11-22 is the date default rows land on, so the single record is in range.
        for (const auto& row : s().store_summary("2026-11-22", "2026-11-22")) ids.push_back(row.store_id);
        EXPECT_EQ(ids, c.ids) << c.name;
    }
}

TEST_F(ReportTest, DailyTotalsWeightTheStoreAverages) {
    build_day();
    // The range covers the 19th, the 20th and the empty 21st; a day without records still gets a
    // row of zeros.
    const auto days = s().daily_totals("2026-11-19", "2026-11-21");
    // Both expected averages are cut down, not rounded: 70 / 4 = 17.5 gives 17 and 56 / 3 ≈ 18.67
    // gives 18; the 20th's 11000 and 5000 add 공예관's 6000 and 4000 to 패션's 5000 and 1000.
    ASSERT_EQ(days.size(), 3u);
    // 19th: 공예관 (1 exit, 10 min) and 패션 (3 exits, 20 min): 70 / 4 = 17.
    EXPECT_EQ(days[0], (DayTotals{"2026-11-19", 4, 4, 4000, 0, 4000, 0, 17}));
    // 20th: (2 × 13 + 1 × 30) / 3 = 18.
    EXPECT_EQ(days[1], (DayTotals{kDay, 4, 3, 11000, 5000, 6000, 1, 18}));
    EXPECT_EQ(days[2], (DayTotals{"2026-11-21", 0, 0, 0, 0, 0, 0, 0}));

    EXPECT_EQ(s().daily_totals(kDay, kDay).size(), 1u);
    EXPECT_EQ(s().daily_totals("2026-02-27", "2026-03-02").size(), 4u);  // across the end of February
    // Each pair yields an empty result: a start after the end, a 31st of November, an empty start,
    // a month without its leading zero, and dates without dashes.
    for (auto [from, to] : {std::pair{"2026-11-21", kDay}, {"2026-11-31", "2026-12-01"}, {"", kDay},
                            {"2026-1-05", "2026-01-06"}, {"20261120", "20261121"}})
        EXPECT_TRUE(s().daily_totals(from, to).empty()) << from << " " << to;
}

TEST_F(ReportTest, DiscountUsageCountsCarsSheetsAndMinutes) {
    const AppliedDiscount hour{"할인권 1시간", false, 60};
    const AppliedDiscount paper{"확인증", false, 25};
    struct Exit {
        const char* store;
        std::vector<AppliedDiscount> discounts;
        const char* status;
    };
    const Exit exits[] = {
        {"패션", {hour, hour, hour}, "out"},
        {"패션", {hour}, "out"},
        {"공예관", {hour, paper}, "out"},
        {"공예관", {paper}, "handover"},  // not settled: not counted
        {"패션", {}, "out"},
    };
    for (const Exit& e : exits) {
        ParkRow r;
        r.store_name = e.store;
        r.status = e.status;
        r.discounts = applied_discounts_json(e.discounts);
        add(r);
    }
    // 패션's hour sheet was used on two cars, four sheets in all, 4 × 60 = 240 minutes; neither the
    // 패션 exit without discounts nor the unsettled handover adds a row.
    auto rows = s().discount_usage("2026-11-22", "2026-11-22");
    const auto key = [](const DiscountUsage& u) { return u.store_name + "|" + u.name; };
    // Only the content is compared, so the rows are first put in store|name order.
    std::sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    EXPECT_EQ(rows, (std::vector<DiscountUsage>{{"공예관", "할인권 1시간", 1, 1, 60},
                                                {"공예관", "확인증", 1, 1, 25},
                                                {"패션", "할인권 1시간", 2, 4, 240}}));
    // A range with no records gives no rows.
    EXPECT_TRUE(s().discount_usage("2026-11-23", "2026-11-30").empty());
}

TEST_F(ReportTest, HourlyCountsByEntryAndExitHours) {
    build_day();
    // Reading each HourCount as entries, exits, hour and fee: hour 9 has a's entry, hour 10 has
    // b's entry plus a's exit with its 2000, hour 11 has the handover c, and hour 23 has e; void d
    // at 12 never shows, and hours with no traffic get no row.
    const auto hours = s().closing_report(kDay, kDay).hours;
    EXPECT_EQ(hours, (std::vector<HourCount>{{0, 2, 0, 4000},  // B and E left after midnight
                                             {1, 0, 9, 0},
                                             {1, 1, 10, 2000},
                                             {1, 0, 11, 0},
                                             {1, 0, 23, 0}}));
    EXPECT_TRUE(s().closing_report("2026-11-25", "2026-11-25").hours.empty());
}

TEST_F(ReportTest, HourlyCountsSkipUnreadableHoursWithoutDisturbingOthers) {
    ParkRow good;
    good.in_at = "2026-11-22 09:05:00";
    good.out_at = "2026-11-22 09:35:00";
    add(good);
    // Three unreadable exit stamps: hour 24, letters, and nothing after the date.
    for (const char* bad_out : {"2026-11-22 24:00:00", "2026-11-22 ab:00", "2026-11-22 "}) {
        ParkRow r = good;
        r.out_at = bad_out;
        add(r);
    }
    // All four entries count at hour 9, but only the readable exit is counted, and no row appears
    // for the bad stamps.
    EXPECT_EQ(s().closing_report("2026-11-22", "2026-11-22").hours, (std::vector<HourCount>{{4, 1, 9, 4000}}));
}

TEST(StampHour, ReadsTwoDigitsOnCharacterBoundaries) {
    struct Case {
        const char* stamp;
        std::optional<int> hour;
    };
    // The hour comes from the two bytes after the date and its space: a leading plus is read,
    // while a value above 23, a minus sign, a single digit, or a multi-byte character that shifts
    // or splits those bytes gives no hour.
    const Case cases[] = {
        {"2026-11-22 09:05:00", 9}, {"2026-11-22 23:59:59", 23}, {"2026-11-22 00", 0},
        {"2026-11-22 +5:00:00", 5}, {"2026-11-22 24:00:00", {}}, {"2026-11-22 99:00:00", {}},
        {"2026-11-22 ab:00:00", {}}, {"2026-11-22 0", {}},       {"2026-11-22 -1:00:00", {}},
        {"2026-11-2가 09:00", {}},   {"2026-11-22 0가", {}},       {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(stamp_hour(c.stamp), c.hour) << c.stamp;
}

TEST(RoundedAverage, HalvesAwayFromZeroAndClampsTheRest) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    // Halves go away from zero, NaN gives 0, and anything beyond int64, including
    // 9223372036854775808.0 just past the maximum, is clamped to the nearer limit.
    const std::pair<double, std::int64_t> cases[] = {
        {12.5, 13}, {12.49, 12}, {-12.5, -13}, {0.0, 0},  {std::nan(""), 0},
        {1e300, max}, {-1e300, min}, {INFINITY, max}, {-INFINITY, min}, {9223372036854775808.0, max},
    };
    for (auto [value, want] : cases) EXPECT_EQ(rounded_average(value), want) << value;
}

TEST_F(ReportTest, LastClosingIsTheHighestVersionOfTheDate) {
    EXPECT_FALSE(s().last_closing(kDay).has_value());
    // Only 'day' rows of the asked date count: version 2 wins over version 1 although it was
    // inserted first, while the 21st's version 3 and the week row starting on the 20th with
    // version 9 are ignored.
    exec("INSERT INTO closings(kind, from_date, to_date, version, closed_at, total_after, handover_cnt) VALUES"
         "('day','2026-11-20','2026-11-20',2,'2026-11-20 22:00:00',7000,1),"
         "('day','2026-11-20','2026-11-20',1,'2026-11-20 21:00:00',5000,2),"
         "('day','2026-11-21','2026-11-21',3,'2026-11-21 21:00:00',1,0),"
         "('week','2026-11-20','2026-11-26',9,'2026-11-26 21:00:00',1,0)");
    EXPECT_EQ(s().last_closing(kDay), (ClosingInfo{2, "2026-11-20 22:00:00", 7000, 1}));
}

TEST_F(ReportTest, StatsCountRowsAndTheOldestDate) {
    DbStats empty = s().stats();
    EXPECT_EQ(empty.parks, 0);
    EXPECT_EQ(empty.oldest_biz, "");
    build_day();
    s().audit(kWhoDesk, "입차", 1, "", "", "");
    const DbStats st = s().stats();
    // build_day writes nine rows, and void d is counted among them.
    EXPECT_EQ(st.parks, 9);
    EXPECT_EQ(st.audit_rows, empty.audit_rows + 1);
    // The oldest business date is the 19th, from f and the g rows.
    EXPECT_EQ(st.oldest_biz, "2026-11-19");
    const auto db_bytes = static_cast<std::int64_t>(std::filesystem::file_size(s().database_path()));
    // The reported size is at least that of the main database file.
    EXPECT_GE(st.file_bytes, db_bytes);
}

TEST_F(ReportTest, ClosingReportEqualsTheSectionsReadOneByOne) {
    build_day();
    // id 5 is e, the 패션 exit, now marked corrected and carrying one hour sheet.
    exec("UPDATE parks SET corrected=1, discounts='[{\"name\":\"할인권 1시간\",\"full\":false,\"minutes\":60}]' "
         "WHERE id=5");
    s().audit(kWhoDesk, "위치 변경", 5, "공", "지하", "");
    // Corrections naming a cancelled record, records of other days, a record
    // gone from the middle of the day's records and one that never was: each
    // shows the digits of its own record, or none.
    ParkRow gone;
    gone.in_at = "2026-11-20 20:00:00";
    add(gone);
    add(gone);
    // gone took ids 10 and 11, so deleting 10 leaves a gap among the day's records; later then
    // becomes id 12.
    exec("DELETE FROM parks WHERE id=10");
    ParkRow later;
    later.in_at = "2026-11-22 09:00:00";
    add(later);
    // Each record's last four become id × 11, so id 5 shows 0055 and id 12 shows 0132.
    exec("UPDATE parks SET last4=printf('%04d', id * 11)");
    // 4 is the void d, 6 is f of the day before, 10 is the deleted row, 12 is a record of the
    // 22nd, and 999 names no record.
    for (std::int64_t id : {4, 6, 10, 12, 999}) s().audit(kWhoDesk, "매장 변경", id, "", "", "");
    // Dating every correction on the 20th puts all of them in the day's range, whatever record
    // they name.
    exec("UPDATE audit SET at='2026-11-20 21:00:00' WHERE what IN ('위치 변경', '매장 변경')");
    // This closing is the version 1 checked at the end.
    ASSERT_TRUE(s().close_day(kDay, false).has_value());
    // The last pair runs backwards, from the 30th to the 1st.
    for (auto [from, to] : {std::pair{"2026-11-19", "2026-11-21"}, {kDay, kDay}, {"2026-11-30", "2026-11-01"}}) {
        const ClosingReport r = s().closing_report(from, to);
        EXPECT_EQ(r.stores, s().store_summary(from, to));
        // A single-day report carries no per-day rows.
        EXPECT_EQ(r.days, std::string_view(from) == to ? std::vector<DayTotals>{} : s().daily_totals(from, to));
        EXPECT_EQ(r.discount_usage, s().discount_usage(from, to));
        EXPECT_EQ(r.full_discounts, s().full_discount_exits(from, to));
        const std::vector<CorrectionRow> corrections = s().corrections(from, to);
        EXPECT_EQ(r.correction_count, static_cast<std::int64_t>(corrections.size()));
        EXPECT_EQ(r.corrections, corrections);  // all of them: fewer than the report lists
        EXPECT_EQ(r.closing, s().last_closing(from));
        EXPECT_EQ(r.corrected, s().corrected_exits(from));
    }
    const ClosingReport day = s().closing_report(kDay, kDay);
    std::vector<std::string> digits;
    for (const CorrectionRow& row : day.corrections) digits.push_back(row.what + " " + row.last4);
    // The order follows the audit entries; the deleted id 10 and the absent id 999 show no digits.
    EXPECT_EQ(digits, (std::vector<std::string>{"위치 변경 0055", "매장 변경 0044", "매장 변경 0066", "매장 변경 ",
                                                "매장 변경 0132", "매장 변경 "}));
    EXPECT_EQ(day.stores.size(), 3u);
    // b is the only full discount and e the only corrected exit.
    EXPECT_EQ(day.full_discounts.size(), 1u);
    EXPECT_EQ(day.corrected.size(), 1u);
    ASSERT_TRUE(day.closing.has_value());
    EXPECT_EQ(day.closing->version, 1);
    // Only e carries discount sheets, so usage has a single row.
    EXPECT_EQ(day.discount_usage, (std::vector<DiscountUsage>{{"패션", "할인권 1시간", 1, 1, 60}}));
}

}  // namespace
}  // namespace pomi::test
