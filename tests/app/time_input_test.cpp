#include "app/time_input.h"

#include <gtest/gtest.h>

#include "core/src/clock.h"

namespace pomi {
namespace {

using namespace std::chrono;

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

TEST(ParseShortDate, ReadsFourSixAndEightDigits) {
    clock::set_fixed(*clock::wall_from_local("2026-12-31 23:59:30"));
    const struct {
        const char* typed;
        std::optional<std::string> date;
    } cases[] = {
        {"1122", "2026-11-22"},     {"11-22", "2026-11-22"},      {"261122", "2026-11-22"},
        {"20261122", "2026-11-22"}, {"2026-11-22", "2026-11-22"}, {"0229", std::nullopt},
        {"20240229", "2024-02-29"}, {"240229", "2024-02-29"},     {"2024229", std::nullopt},
        {"1301", std::nullopt},     {"0000", std::nullopt},       {"0431", std::nullopt},
        {"", std::nullopt},         {"12345", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_short_date(c.typed), c.date) << c.typed;

    // Four digits take the year of the moment they are read.
    clock::advance(60'000);
    EXPECT_EQ(parse_short_date("0105"), "2027-01-05");
    clock::use_system();
}

TEST(DateWithWeekday, AddsTheKoreanLetterOrLeavesTheTextAlone) {
    EXPECT_EQ(date_with_weekday("2026-12-11"), "2026-12-11 (금)");
    EXPECT_EQ(date_with_weekday("2026-12-07"), "2026-12-07 (월)");
    EXPECT_EQ(date_with_weekday("2026-12-13"), "2026-12-13 (일)");
    EXPECT_EQ(date_with_weekday("어제"), "어제");
    EXPECT_EQ(date_with_weekday("2026-02-30"), "2026-02-30");
    EXPECT_EQ(date_with_weekday("2026-2-3"), "2026-2-3");
}

TEST(TypedDigits, KeepsAsciiDigitsInOrder) {
    EXPECT_EQ(typed_digits("1a2 ３4"), "124");
}

}  // namespace
}  // namespace pomi
