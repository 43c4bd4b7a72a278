/*
 * Tests run_search, which reads the SearchForm held in a SearchState, filters the store's park
 * records against a fixed today, and fills the state's found list, screen rows and totals line
 * together. A refused form must leave every part of the state as it was, and a good one writes its
 * dates back in full. The tests also check the cut flag once kSearchLimit + 1 records match, the
 * totals text and export file name that the cut gives, and how search_totals_line counts,
 * including a sum that reaches the int64 maximum.
 */
#include "records/search_state.h"

#include <gtest/gtest.h>

#include "records/csv_exports.h"
#include "records/search_totals.h"
#include "tests/store/park_rows.h"
#include "tests/store/store_fixture.h"

namespace pomi::test {
namespace {

using namespace std::chrono;

// A fixed today, so that day-only inputs such as "1120" resolve in 2026 and no result depends on
// the wall clock.
constexpr year_month_day kToday = 2026y / 11 / 22;

class RunSearchTest : public StoreTest {
protected:
    std::int64_t add(ParkRow r) { return insert_park_row(db(), r); }

    Status run() { return run_search(state, s(), s().stores(true), kToday); }

    // Ids in the order run_search listed them, so each case checks order as well as which records
    // matched.
    std::vector<std::int64_t> found_ids() const {
        std::vector<std::int64_t> ids;
        for (const Park& p : state.found.parks) ids.push_back(p.id);
        return ids;
    }

    SearchState state;
};

TEST_F(RunSearchTest, FormChoicesPickTheRecords) {
    // Five records, one for each filter: a is plain and settled; b is at store 2, edited, with a
    // partial discount; c has a full discount; d is parked and shares last four 1234 with a; e is
    // parked but void.
    const auto a = add(settled("1234", "12가 1234", "2026-11-20 09:00:00"));
    ParkRow fashion = settled("5612", "34나 5612", "2026-11-20 10:00:00");
    fashion.store_id = 2;
    fashion.store_name = "패션";
    fashion.discount_amt = 1000;
    fashion.fee_after = 3000;
    fashion.edited = true;
    const auto b = add(fashion);
    ParkRow full = settled("7812", "56다 7812", "2026-11-21 08:00:00");
    full.full = true;
    full.discount_amt = 4000;
    full.fee_after = 0;
    const auto c = add(full);
    const auto d = add(parked("2026-11-22 09:30:00", "1234"));
    ParkRow cancelled = parked("2026-11-22 09:40:00", "9012");
    cancelled.status = "void";
    const auto e = add(cancelled);

    // Worked cases: "12" matches all five, because every last four (1234, 5612, 7812, 1234, 9012)
    // contains it. Searching by exit date drops d and e, which have no exit. Status index 1 is
    // parked, 2 is settled and 3 is cancelled.
    const struct {
        const char* name;
        SearchForm form;
        std::vector<std::int64_t> want;  // newest entry first
    } cases[] = {
        {"everything", {}, {e, d, c, b, a}},
        {"four digits: the last four exactly", {.text = "1234"}, {d, a}},
        {"a fragment of the plate", {.text = "12"}, {e, d, c, b, a}},
        {"a fragment with Hangul", {.text = "나 56"}, {b}},
        {"one day by entry", {.typed_from = "1120"}, {b, a}},
        {"up to a day", {.typed_to = "1121"}, {c, b, a}},
        {"by exit date leaves out the cars without one", {.typed_from = "1120", .typed_to = "1122", .by_out = true},
         {c, b, a}},
        {"edited only", {.edited_only = true}, {b}},
        {"second store", {.store_index = 2}, {b}},
        {"parked", {.status_index = 1}, {d}},
        {"cancelled", {.status_index = 3}, {e}},
        {"no discount, settled", {.status_index = 2, .discount = DiscountFilter::NoDiscount}, {a}},
        {"with a discount", {.discount = DiscountFilter::WithDiscount}, {c, b}},
        {"full discount only", {.discount = DiscountFilter::FullOnly}, {c}},
    };
    // Every case reuses one state, so each one also shows that nothing from the previous search
    // lingers.
    for (const auto& c : cases) {
        state.form = c.form;
        ASSERT_TRUE(run().has_value()) << c.name;
        EXPECT_EQ(found_ids(), c.want) << c.name;
        EXPECT_FALSE(state.found.cut) << c.name;
        // The screen's texts are made with the results.
        ASSERT_EQ(state.rows.size(), c.want.size()) << c.name;
        // Each screen row's ticket text is the record id in decimal, in the same order as the
        // found list.
        for (std::size_t i = 0; i < c.want.size(); ++i) EXPECT_EQ(state.rows[i].ticket, std::to_string(c.want[i]));
        EXPECT_EQ(state.totals_line, search_totals_line(state.found)) << c.name;
    }
}

// "0230" reads as month 02, day 30, a day that does not exist, so the whole search is refused.
TEST_F(RunSearchTest, ABadDateChangesNothingAndAGoodOneWritesTheDatesBack) {
    add(settled("1234", "12가 1234", "2026-11-22 09:00:00"));
    ASSERT_TRUE(run().has_value());  // blank form: everything
    const SearchState before = [&] {
        SearchState s = state;
        s.form.typed_from = "0230";
        s.form.typed_to = "1122";
        return s;
    }();
    // After the refused run, form, filter, found list, totals and rows must be exactly as they
    // were before it.
    state = before;
    const Status refused = run();
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().text(), "기간 앞 날짜 형식: 1122 또는 20261122");
    EXPECT_EQ(state.form, before.form);
    EXPECT_EQ(state.filter, before.filter);
    EXPECT_EQ(state.found.parks, before.found.parks);
    EXPECT_EQ(state.totals_line, before.totals_line);
    EXPECT_EQ(state.rows.size(), before.rows.size());

    // A good from date with a blank to date: the to date takes the from date's day, and both come
    // back in yyyy-mm-dd form.
    state.form.typed_from = "1122";
    state.form.typed_to = "";
    ASSERT_TRUE(run().has_value());
    EXPECT_EQ(state.form.typed_from, "2026-11-22");
    EXPECT_EQ(state.form.typed_to, "2026-11-22");
    EXPECT_TRUE(state.searched);
    EXPECT_EQ(state.found.parks.size(), 1u);
}

TEST_F(RunSearchTest, ACutListSaysSoInTheTotalsAndTheFileName) {
    // kSearchLimit + 1 matching records are inserted in one transaction, so they commit once.
    auto st = sql::in_transaction(db(), [&]() -> Status {
        for (std::size_t i = 0; i <= kSearchLimit; ++i) add(settled("1234", "1234", "2026-11-20 09:00:00"));
        return ok();
    });
    ASSERT_TRUE(st.has_value());
    state.form.text = "1234";
    ASSERT_TRUE(run().has_value());
    ASSERT_TRUE(state.found.cut);
    EXPECT_EQ(search_totals_line(state.found),
              "2000건 이상(최근 2000건만 보여요) · 할인 전 8,000,000원 · 할인 0원 · 받은 돈 8,000,000원");

    const std::int64_t now = *clock::wall_from_local("2026-11-22 10:00:00");
    // The export file name carries the now stamp and a marker for the cut list.
    auto written = export_search_csv(dir.path() / "장표", state.found, now);
    ASSERT_TRUE(written.has_value()) << written.error().text();
    EXPECT_EQ(written->filename().string(), "기록찾기_20261122_100000_최근2000건만.csv");
}

// Only Out records add to the sums; In, Handover and Void records are counted but add nothing. Two
// outs give 2 × 12000 = 24000 before, 4000 discount and 20000 received.
TEST(SearchTotalsLine, CountsEveryRecordAndAddsUpSettledExitsOnly) {
    EXPECT_EQ(search_totals_line({}), "0건 · 할인 전 0원 · 할인 0원 · 받은 돈 0원");

    Park out;
    out.status = ParkStatus::Out;
    out.fee_before = 12000;
    out.discount_amt = 2000;
    out.fee_after = 10000;
    Park in;
    in.fee_before = in.fee_after = 999;
    Park handed = in;
    handed.status = ParkStatus::Handover;
    Park cancelled = in;
    cancelled.status = ParkStatus::Void;
    EXPECT_EQ(search_totals_line({.parks = {in, handed, cancelled}}), "3건 · 할인 전 0원 · 할인 0원 · 받은 돈 0원");
    EXPECT_EQ(search_totals_line({.parks = {out, in, out, cancelled}}),
              "4건 · 할인 전 24,000원 · 할인 4,000원 · 받은 돈 20,000원");

    // Two received amounts of int64 max show as the max itself, so the sum stops there instead of
    // wrapping around.
    Park huge = out;
    huge.fee_after = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(search_totals_line({.parks = {huge, huge}}),
              "2건 · 할인 전 24,000원 · 할인 4,000원 · 받은 돈 9,223,372,036,854,775,807원");
}

}  // namespace
}  // namespace pomi::test
