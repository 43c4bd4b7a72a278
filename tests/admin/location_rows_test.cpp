/*
 * Checks that location rows with a blank name or blank short name are dropped and the rest
 * trimmed, and how the next filled row is found from an index.
 */
#include "admin/location_rows.h"

#include <gtest/gtest.h>

namespace pomi {
namespace {

TEST(FilledLocations, SkipsBlankRowsAndTrims) {
    const std::vector<LocationRow> rows = {
        {" 지하 2층 ", " B2 "}, {"옥상", "   "}, {"", "R"}, {"1층", "1F"}};
    EXPECT_EQ(filled_locations(rows),
              (std::vector<LocationRow>{{"지하 2층", "B2"}, {"1층", "1F"}}));
    // Rows 1 and 2 are blank, so the search from index 1 lands on index 3; from index 4, past the
    // last row, nothing is found.
    const auto next = next_filled_location(rows, 1);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->first, 3u);
    EXPECT_FALSE(next_filled_location(rows, 4));
}

}  // namespace
}  // namespace pomi
