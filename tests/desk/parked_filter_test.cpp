// The home list filter.
#include "desk/parked_filter.h"

#include <gtest/gtest.h>

namespace pomi {
namespace {

// Sets only the fields the filter reads: id, store and business day of entry.
Park park(std::int64_t id, std::int64_t store_id, const char* biz_in) {
    Park p;
    p.id = id;
    p.store_id = store_id;
    p.biz_in = biz_in;
    return p;
}

std::vector<std::int64_t> ids(const std::vector<const Park*>& cars) {
    std::vector<std::int64_t> out;
    for (const Park* car : cars) out.push_back(car->id);
    return out;
}

// filter_parked returns pointers in the list's own order. Filter 0 keeps all cars (5, 4, 3, 2),
// and -1 keeps only business days before today (4, 3). A store id keeps that store's cars (4, 2),
// and an unknown id or a list with only today's cars gives an empty result.
TEST(ParkedFilterTest, HomeFilterKeepsTheListOrder) {
    const std::vector<Park> parked = {park(5, 1, "2026-12-11"), park(4, 2, "2026-12-10"),
                                      park(3, 1, "2026-12-09"), park(2, 2, "2026-12-11")};
    const char* today = "2026-12-11";
    EXPECT_EQ(ids(filter_parked(parked, 0, today)), (std::vector<std::int64_t>{5, 4, 3, 2}));
    EXPECT_EQ(ids(filter_parked(parked, -1, today)), (std::vector<std::int64_t>{4, 3}));
    EXPECT_EQ(ids(filter_parked(parked, 2, today)), (std::vector<std::int64_t>{4, 2}));
    EXPECT_TRUE(filter_parked(parked, 77, today).empty());
    EXPECT_TRUE(filter_parked({park(1, 1, "2026-12-11")}, -1, today).empty());
}

}  // namespace
}  // namespace pomi
