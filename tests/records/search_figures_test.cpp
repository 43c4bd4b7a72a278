// The search screen's totals line.
#include "records/search_figures.h"

#include <gtest/gtest.h>

namespace pomi {
namespace {

// Builds a record with only the fields the totals read; the amounts default to zero.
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

TEST(SearchFiguresTest, SearchTotalsCountEveryResultButAddOnlySettledExits) {
    EXPECT_EQ(search_totals_line({}), "0건 · 할인 전 0원 · 할인 0원 · 받은 돈 0원");
    // A parked car's 9,000원 stays out of the sums, yet both results are counted: 2건 with zero
    // amounts.
    EXPECT_EQ(search_totals_line({park(1, 1, "", ParkStatus::In, 9000, 0, 9000),
                                  park(2, 1, "", ParkStatus::In)}),
              "2건 · 할인 전 0원 · 할인 0원 · 받은 돈 0원");
    // Only the two Out records add up: 12,000+5,000 = 17,000 before, 2,000 discount, 10,000+5,000
    // = 15,000 received. The Void and Handover amounts are skipped, but all four records are
    // counted.
    EXPECT_EQ(search_totals_line({park(1, 1, "", ParkStatus::Out, 12000, 2000, 10000),
                                  park(2, 1, "", ParkStatus::Out, 5000, 0, 5000),
                                  park(3, 1, "", ParkStatus::Void, 7000, 0, 7000),
                                  park(4, 1, "", ParkStatus::Handover, 3000, 0, 3000)}),
              "4건 · 할인 전 17,000원 · 할인 2,000원 · 받은 돈 15,000원");
}

}  // namespace
}  // namespace pomi
