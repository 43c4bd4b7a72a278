// The summary cards of the home screen: their counts and sums, what a click
// does to the home list filter, and the card row on a real App.
#include "desk/summary_cards.h"
#include "desk/desk_state.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/desk/panels_fixture.h"

namespace pomi {
namespace {

// Per-store rows for today, in the order summary_figures reads them: in_cnt becomes the store
// card's entered count, and fee_after is summed into takings over every row, including stores that
// are not listed.
struct Totals {
    std::int64_t store_id;
    std::int64_t in_cnt;
    std::int64_t fee_after;
};

StoreRow store(std::int64_t id, const char* name) {
    StoreRow row;
    row.id = id;
    row.policy.name = name;
    return row;
}

// biz_in is the business day the car belongs to; a car whose day differs from the `today` passed
// to summary_figures counts as an earlier-day car.
Park car(std::int64_t store_id, const char* biz_in) {
    Park p;
    p.store_id = store_id;
    p.biz_in = biz_in;
    return p;
}

// Store 1 has three parked cars, one from the 10th, so parked is 3, while entered comes only from
// its Totals row (12). Earlier takes the 10th and 9th cars of stores 1 and 9, giving 2. Takings
// adds 5000 and 1000 to reach 6000.
TEST(SummaryFiguresTest, CountsParkedAndEnteredPerActiveStoreAndAddsAllTakings) {
    const char* today = "2026-12-11";
    const std::vector<StoreRow> stores = {store(1, "공예관"), store(2, "식당가")};
    const std::vector<Park> parked = {car(1, today), car(1, today), car(1, "2026-12-10"),
                                      car(9, today), car(9, "2026-12-09")};  // store 9 is hidden
    const std::vector<Totals> totals = {{1, 12, 5000}, {9, 3, 1000}};
    const SummaryFigures f = summary_figures(stores, parked, totals, today);
    ASSERT_EQ(f.stores.size(), 2u);
    EXPECT_EQ(f.stores[0].parked, 3);
    EXPECT_EQ(f.stores[0].entered, 12);
    EXPECT_EQ(f.stores[1].parked, 0);
    EXPECT_EQ(f.stores[1].entered, 0);
    EXPECT_EQ(f.total_parked, 3);    // the hidden store's cars are not counted
    EXPECT_EQ(f.total_entered, 12);
    EXPECT_EQ(f.earlier, 2);         // hidden stores included
    EXPECT_EQ(f.takings, 6000);      // hidden stores included
}

// The car of store 3 is counted nowhere, because parked totals follow the listed stores; earlier
// stays 0 because its day is today.
TEST(SummaryFiguresTest, WithoutStoresOnlyTheTotalsRemain) {
    const SummaryFigures f =
        summary_figures(std::vector<StoreRow>{}, {car(3, "2026-12-11")}, std::vector<Totals>{}, "2026-12-11");
    EXPECT_TRUE(f.stores.empty());
    EXPECT_EQ(f.total_parked, 0);
    EXPECT_EQ(f.total_entered, 0);
    EXPECT_EQ(f.earlier, 0);
}

TEST(SummaryFiguresTest, ClicksChooseAndUnchooseTheFilter) {
    struct Case {
        CardKind kind;
        std::int64_t store;
        std::int64_t before;
        std::int64_t after;
    };
    // A filter of 0 shows all cars, -1 the earlier-day cars, and a positive value that store. A
    // store card toggles between its id and 0, Total always gives 0, Earlier toggles between -1
    // and 0, and Takings leaves the filter as it was.
    const Case cases[] = {
        {CardKind::Store, 4, 0, 4},   {CardKind::Store, 4, 4, 0},   {CardKind::Store, 4, -1, 4},
        {CardKind::Total, 0, 4, 0},   {CardKind::Total, 0, 0, 0},   {CardKind::Earlier, 0, 4, -1},
        {CardKind::Earlier, 0, -1, 0}, {CardKind::Takings, 0, 4, 4}, {CardKind::Takings, 0, -1, -1},
    };
    // Kind and before are printed so a failing row of the table can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(filter_after_click(c.kind, c.store, c.before), c.after)
            << static_cast<int>(c.kind) << " " << c.before;
}

using SummaryCardsTest = test::PanelsFrameTest;

// Four cars entered and one of them settled: parked counts 1111, 2222 and yesterday's 3333,
// entered counts today's 1111, 2222 and the settled 4444, and earlier counts only 3333.
TEST_F(SummaryCardsTest, CardsCountTodaysEntriesAndTakingsFromTheRefreshedLists) {
    const StoreRow shop = store_named("공예관");
    park_car("1111", "2026-12-11 08:00:00");
    park_car("2222", "2026-12-11 09:00:00");
    park_car("3333", "2026-12-10 20:00:00");  // left from yesterday
    const Park leaving = park_car("4444", "2026-12-11 07:00:00");
    ExitRequest exit{.amount = std::nullopt, .out_at = "2026-12-11 09:30:00", .discounts = {},
                     .full_reason = "", .reason = "", .store = shop, .out_manual = false};
    const Result<FeeResult> settled = store().settle_exit(leaving, exit, "출차");
    ASSERT_TRUE(settled) << settled.error().text();
    // The lists are read after the exit, so they must be refreshed before the figures can see the
    // settled car and its fee.
    app().refresh_lists();

    const SummaryFigures f = summary_figures(app().lists.stores, app().lists.parked,
                                             app().lists.today_totals, "2026-12-11");
    const auto card = std::find_if(f.stores.begin(), f.stores.end(),
                                   [&](const SummaryFigures::StoreCard& c) { return c.id == shop.id; });
    ASSERT_NE(card, f.stores.end());
    EXPECT_EQ(card->parked, 3);
    EXPECT_EQ(card->entered, 3);  // today's entries, the car that left included
    EXPECT_EQ(f.total_parked, 3);
    EXPECT_EQ(f.earlier, 1);
    EXPECT_EQ(f.takings, settled->fee_after);
    EXPECT_GT(f.takings, 0);
}

// A second press on the same store card clears the filter, and the takings card leaves the cleared
// filter at 0.
TEST_F(SummaryCardsTest, StoreCardTwiceShowsAllCarsAgain) {
    const StoreRow shop = store_named("공예관");
    press("공예관");
    EXPECT_EQ(desk_state(app()).home_filter, shop.id);
    press("공예관");
    EXPECT_EQ(desk_state(app()).home_filter, 0);
    press("오늘 받은 돈");
    EXPECT_EQ(desk_state(app()).home_filter, 0);
}

// The earlier-day card is drawn only once some car's day is not today, so a frame must pass after
// parking before it can be pressed.
TEST_F(SummaryCardsTest, EarlierDayCardAppearsWithACarFromYesterday) {
    EXPECT_FALSE(finder_.has("지난날 남은 차"));
    const Park yesterday = park_car("1111", "2026-12-10 23:50:00");
    const Park today = park_car("2222", "2026-12-11 09:00:00");
    frame();
    press("지난날 남은 차");
    EXPECT_EQ(desk_state(app()).home_filter, -1);
    EXPECT_TRUE(finder_.has("parked:" + std::to_string(yesterday.id)));
    EXPECT_FALSE(finder_.has("parked:" + std::to_string(today.id)));
    press("지난날 남은 차");
    EXPECT_EQ(desk_state(app()).home_filter, 0);
}

// Eight extra stores make the card row wrap onto at least two lines. The parked table must then
// begin below the lower of the first and last card lines plus one card's height.
TEST_F(SummaryCardsTest, ManyStoresWrapAndTheTableStartsBelowTheLastLine) {
    for (int i = 0; i < 8; ++i) {
        const FeePolicy policy{.name = "매장" + std::to_string(i), .base_min = 60, .base_fee = 1000,
                               .unit_min = 10, .unit_fee = 500, .grace_min = 0, .free_min = 0,
                               .base_always = true, .discounts = {}};
        ASSERT_TRUE(store().insert_store(policy, 10 + i, 0x336699));
    }
    const Park car = park_car("1111", "2026-12-11 09:00:00");
    frame();
    const float first_top = finder_.rect("합계").Min.y;
    const float last_top = finder_.rect("오늘 받은 돈").Min.y;
    const float store_top = finder_.rect("공예관").Min.y;
    EXPECT_GT(last_top, store_top);  // at least two lines
    EXPECT_LE(finder_.rect("매장7").Max.x, 1600.0f - 440.0f);
    EXPECT_GT(finder_.rect("parked:" + std::to_string(car.id)).Min.y,
              std::max(first_top, last_top) + finder_.rect("오늘 받은 돈").GetHeight());
}

}  // namespace
}  // namespace pomi
