// Figures the screens compute every frame: the home list filter and the
// search screen's totals line.
#include "app/screen_figures.h"

#include <gtest/gtest.h>

namespace pomi {
namespace {

// Builds a Park with its id, store, entry date, status and three fee fields. By default it is a
// car that is in, with all fees zero.
Park park(std::int64_t id, std::int64_t store_id, const char* biz_in, ParkStatus status = ParkStatus::In,
          std::int64_t before = 0, std::int64_t discount = 0, std::int64_t after = 0) {
    Park p;
    p.id = id;
    p.store_id = store_id;
    p.biz_in = biz_in;
    p.status = status;
    p.fee_before = before;
    p.discount_amt = discount;
    p.fee_after = after;
    return p;
}

// Reduces the pointers that filter_parked returns to their ids, so order and membership compare as
// a plain vector.
std::vector<std::int64_t> ids(const std::vector<const Park*>& cars) {
    std::vector<std::int64_t> out;
    for (const Park* car : cars) out.push_back(car->id);
    return out;
}

TEST(ScreenFiguresTest, HomeFilterKeepsTheListOrder) {
    const std::vector<Park> parked = {park(5, 1, "2026-12-11"), park(4, 2, "2026-12-10"),
                                      park(3, 1, "2026-12-09"), park(2, 2, "2026-12-11")};
    const char* today = "2026-12-11";
    // Store 0 keeps every car in the given order, 5 4 3 2, unsorted. The next case, -1, keeps only
    // cars whose entry date is not today: 4 and 3.
    EXPECT_EQ(ids(filter_parked(parked, 0, today)), (std::vector<std::int64_t>{5, 4, 3, 2}));
    EXPECT_EQ(ids(filter_parked(parked, -1, today)), (std::vector<std::int64_t>{4, 3}));
    EXPECT_EQ(ids(filter_parked(parked, 2, today)), (std::vector<std::int64_t>{4, 2}));
    // A store id no car has gives an empty list rather than every car.
    EXPECT_TRUE(filter_parked(parked, 77, today).empty());
    EXPECT_TRUE(filter_parked({park(1, 1, "2026-12-11")}, -1, today).empty());
}

// Every result is counted, but only cars that are out add their fees. Here 12000+5000 gives 17,000
// before discount and 10000+5000 gives 15,000 received. The Void and Handover cars only raise the
// count to 4.
TEST(ScreenFiguresTest, SearchTotalsCountEveryResultButAddOnlySettledExits) {
    EXPECT_EQ(search_totals_line({}), "0건 · 할인 전 0원 · 할인 0원 · 받은 돈 0원");
    EXPECT_EQ(search_totals_line({park(1, 1, "", ParkStatus::In, 9000, 0, 9000),
                                  park(2, 1, "", ParkStatus::In)}),
              "2건 · 할인 전 0원 · 할인 0원 · 받은 돈 0원");
    EXPECT_EQ(search_totals_line({park(1, 1, "", ParkStatus::Out, 12000, 2000, 10000),
                                  park(2, 1, "", ParkStatus::Out, 5000, 0, 5000),
                                  park(3, 1, "", ParkStatus::Void, 7000, 0, 7000),
                                  park(4, 1, "", ParkStatus::Handover, 3000, 0, 3000)}),
              "4건 · 할인 전 17,000원 · 할인 2,000원 · 받은 돈 15,000원");
}

}  // namespace
}  // namespace pomi
