/*
 * Tests turning a typed clock time into a full stamp on a given date, adding the Korean weekday
 * letter to a date, and keeping only the ASCII digits of typed text.
 */
#include "app/time_input.h"

#include <gtest/gtest.h>

#include "core/src/clock.h"

namespace pomi {
namespace {

using namespace std::chrono;

// Everything but ASCII digits is dropped first, so "13.40" becomes 1340 and then 13:40:00. Exactly
// four digits are needed, and an hour of 24 or minutes of 60 fail.
TEST(ParseHhmm, KeepsOnlyDigitsAndChecksTheRange) {
    const struct {
        const char* typed;
        std::optional<std::string> stamp;
    } cases[] = {
        {"1340", "2026-12-11 13:40:00"}, {"13:40", "2026-12-11 13:40:00"},
        {"13.40", "2026-12-11 13:40:00"}, {" 13 40 ", "2026-12-11 13:40:00"},
        {"0940", "2026-12-11 09:40:00"}, {"23:59", "2026-12-11 23:59:00"},
        {"0000", "2026-12-11 00:00:00"}, {"940", std::nullopt},
        {"12345", std::nullopt},          {"2400", std::nullopt},
        {"1360", std::nullopt},          {"", std::nullopt},
        {"１３４０", std::nullopt},  // full-width digits are not ASCII digits
    };
    for (const auto& c : cases) EXPECT_EQ(parse_hhmm("2026-12-11", c.typed), c.stamp) << c.typed;
}

TEST(DateWithWeekday, AddsTheKoreanLetterOrLeavesTheTextAlone) {
    EXPECT_EQ(date_with_weekday("2026-12-11"), "2026-12-11 (금)");
    EXPECT_EQ(date_with_weekday("2026-12-07"), "2026-12-07 (월)");
    EXPECT_EQ(date_with_weekday("2026-12-13"), "2026-12-13 (일)");
    EXPECT_EQ(date_with_weekday("어제"), "어제");
    // A date that does not exist, and an unpadded one on the next line, are returned unchanged.
    EXPECT_EQ(date_with_weekday("2026-02-30"), "2026-02-30");
    EXPECT_EQ(date_with_weekday("2026-2-3"), "2026-2-3");
}

TEST(TypedDigits, KeepsAsciiDigitsInOrder) {
    // The letter, the space and the full-width 3 are dropped, leaving 1, 2 and 4 in order.
    EXPECT_EQ(typed_digits("1a2 ３4"), "124");
}

}  // namespace
}  // namespace pomi
