/*
 * Checks Store::search through the SearchTest fixture, which inserts park rows directly and turns
 * each result into its list of ids after checking that the result was not cut. The tests cover how
 * the number text is read, date ranges by entry or by settlement date, and the store, status,
 * discount and edited conditions both alone and combined. They also cover the one result order
 * every search shares and the cut at kSearchLimit.
 */
#include <algorithm>

#include "park_rows.h"
#include "store_fixture.h"

namespace pomi::test {
namespace {

class SearchTest : public StoreTest {
protected:
    // Returns the new row's id, which the expected lists below are written in.
    std::int64_t add(ParkRow r) { return insert_park_row(db(), r); }

    std::vector<std::int64_t> ids(const SearchFilter& f) {
        const SearchResult found = s().search(f);
        EXPECT_FALSE(found.cut);
        std::vector<std::int64_t> out;
        for (const Park& p : found.parks) out.push_back(p.id);
        return out;
    }
};

TEST_F(SearchTest, NumberTextPicksLastFourOrPlatePattern) {
    // a and b have Hangul in their plates, c is just the four digits, d mixes in ASCII letters,
    // and e shares nothing with the search texts below.
    const auto a = add(settled("1234", "12가 1234", "2026-11-20 09:00:00"));
    const auto b = add(settled("5612", "34나 5612", "2026-11-20 10:00:00"));
    const auto c = add(settled("1234", "1234", "2026-11-20 11:00:00"));
    const auto d = add(settled("9999", "12a4 9999", "2026-11-20 12:00:00"));
    const auto e = add(settled("0000", "77다 0000", "2026-11-20 13:00:00"));
    struct Case {
        const char* text;
        std::vector<std::int64_t> want;  // newest entry first
    };
    const Case cases[] = {
        {"", {e, d, c, b, a}},
        {"  1234 \t", {c, a}},       // four digits with blanks: exactly the last four
        {"12", {d, c, b, a}},        // a fragment: any plate holding it
        {"12a4", {d}},               // a mixed text: the plate pattern
        {"12A4", {d}},               // LIKE ignores the case of ASCII letters
        {"가 12", {a}},
        {"1_34", {c, a}},            // a typed wildcard acts as one
        {"'; DROP TABLE parks; --", {}},
    };
    // "가 12" matches only a, whose plate holds those characters in that order; the text with
    // quotes and DROP finds nothing, and the count that follows shows all five rows are still
    // there.
    for (const Case& c : cases) EXPECT_EQ(ids(SearchFilter{.text = c.text}), c.want) << c.text;
    EXPECT_EQ(count("SELECT count(*) FROM parks"), 5);
}

TEST_F(SearchTest, PeriodByEntryOrSettlementDate) {
    const auto early = add(settled("1111", "1111", "2026-11-18 09:00:00"));
    const auto mid = add(settled("2222", "2222", "2026-11-19 09:00:00"));
    ParkRow open = parked("2026-11-20 09:00:00", "3333");
    const auto parked_car = add(open);
    exec("UPDATE parks SET biz_out='2026-11-20' WHERE id=" + std::to_string(mid));  // an old file's odd row
    struct Case {
        const char* from;
        const char* to;
        bool by_out;
        std::vector<std::int64_t> want;
    };
    // By settlement date the 20th finds only mid, since its date was moved there; the parked car
    // has no settlement date and never appears.
    const Case cases[] = {
        {"2026-11-19", "", false, {parked_car, mid}},  // only the lower bound
        {"", "2026-11-19", false, {mid, early}},
        {"2026-11-19", "2026-11-19", false, {mid}},
        {"2026-11-20", "2026-11-20", true, {mid}},    // by settlement: the parked car has none
        {"2026-11-18", "2026-11-20", true, {mid, early}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(SearchFilter{.from = c.from, .to = c.to, .by_out = c.by_out}), c.want)
            << c.from << ".." << c.to << " by_out " << c.by_out;
}

TEST_F(SearchTest, StoreStatusDiscountAndEditedConditionsCombine) {
    ParkRow plain = settled("1000", "1000", "2026-11-20 09:00:00");
    const auto p1 = add(plain);
    ParkRow disc = settled("2000", "2000", "2026-11-20 10:00:00");
    disc.discount_amt = 1000;
    disc.fee_after = 3000;
    disc.store_id = 2;
    disc.edited = true;
    const auto p2 = add(disc);
    ParkRow full = settled("3000", "3000", "2026-11-20 11:00:00");
    full.full = true;
    full.discount_amt = 4000;
    full.fee_after = 0;
    const auto p3 = add(full);
    ParkRow handed = parked("2026-11-20 12:00:00", "4000");
    handed.status = "handover";
    handed.store_id = 2;
    handed.edited = true;
    const auto p4 = add(handed);

    struct Case {
        const char* name;
        SearchFilter filter;
        std::vector<std::int64_t> want;
    };
    // No discount takes in the unsettled handover p4 as well as p1; with discount includes p3's
    // full discount; the store, edited and status conditions narrow one another.
    const Case cases[] = {
        {"store 2", {.store_id = 2}, {p4, p2}},
        {"status out", {.status = ParkStatus::Out}, {p3, p2, p1}},
        {"status handover", {.status = ParkStatus::Handover}, {p4}},
        {"no discount", {.discount = DiscountFilter::NoDiscount}, {p4, p1}},
        {"with discount", {.discount = DiscountFilter::WithDiscount}, {p3, p2}},
        {"full only", {.discount = DiscountFilter::FullOnly}, {p3}},
        {"edited only", {.edited_only = true}, {p4, p2}},
        {"edited, settled, store 2", {.store_id = 2, .edited_only = true, .status = ParkStatus::Out}, {p2}},
        {"all of one day with text", {.text = "2000", .from = "2026-11-20", .to = "2026-11-20"}, {p2}},
    };
    for (const Case& c : cases) EXPECT_EQ(ids(c.filter), c.want) << c.name;
}

TEST_F(SearchTest, EveryWayOfSearchingListsNewestEntryFirstThenHigherTicket) {
    // Tickets written out of entry order: a later ticket with an earlier
    // entry time, two tickets of one entry time, entries on three dates.
    const auto a = add(settled("1234", "12가 1234", "2026-11-20 09:00:00"));
    const auto b = add(settled("1234", "34나 1234", "2026-11-21 08:00:00"));
    const auto c = add(settled("1234", "56다 1234", "2026-11-20 18:00:00"));
    const auto d = add(settled("1234", "78라 1234", "2026-11-21 08:00:00"));
    const auto e = add(settled("1234", "90마 1234", "2026-11-19 23:59:59"));
    // Newest entry first: d and b share 11-21 08:00, and d, the higher ticket, leads; e has the
    // highest id but the oldest entry, so entry time outranks the ticket.
    const std::vector<std::int64_t> want = {d, b, c, a, e};
    struct Case {
        const char* name;
        SearchFilter filter;
    };
    // Every filter below matches all five rows, so each must return this same order.
    const Case cases[] = {
        {"nothing", {}},
        {"four digits", {.text = "1234"}},
        {"fragment", {.text = "234"}},
        {"entry dates", {.from = "2026-11-19", .to = "2026-11-21"}},
        {"entry dates from", {.from = "2026-11-19"}},
        {"exit dates", {.from = "2026-11-19", .to = "2026-11-21", .by_out = true}},
        {"settled", {.status = ParkStatus::Out}},
        {"four digits, settled", {.text = "1234", .status = ParkStatus::Out}},
        {"fragment, entry dates, settled", {.text = "234", .from = "2026-11-19", .status = ParkStatus::Out}},
    };
    for (const Case& c : cases) EXPECT_EQ(ids(c.filter), want) << c.name;
}

TEST_F(SearchTest, LongResultIsCutAtTheLimitAndSaysSo) {
    // Same entry time for all: the ticket number decides, newest first.
    auto fill = [&](std::size_t n) {
        exec("DELETE FROM parks");
        auto st = sql::in_transaction(db(), [&]() -> Status {
            for (std::size_t i = 0; i < n; ++i) add(settled("1234", "1234", "2026-11-20 09:00:00"));
            return ok();
        });
        ASSERT_TRUE(st.has_value());
    };
    // Exactly kSearchLimit rows fit without being marked cut.
    fill(kSearchLimit);
    SearchResult all = s().search(SearchFilter{.text = "1234"});
    EXPECT_EQ(all.parks.size(), kSearchLimit);
    EXPECT_FALSE(all.cut);

    fill(kSearchLimit + 1);
    SearchResult cut = s().search(SearchFilter{.text = "1234"});
    ASSERT_EQ(cut.parks.size(), kSearchLimit);
    EXPECT_TRUE(cut.cut);
    // After the DELETE the ids start again at 1, so the newest of the limit + 1 rows has id
    // kSearchLimit + 1.
    EXPECT_EQ(cut.parks.front().id, static_cast<std::int64_t>(kSearchLimit + 1));
    EXPECT_EQ(cut.parks.back().id, 2);  // the oldest one is the one left out
}

}  // namespace
}  // namespace pomi::test
