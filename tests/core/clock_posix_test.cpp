#include "core/src/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace pomi {
namespace {

// The minute a conversion keeps gives every second of it, and only of it;
// another minute, a time before 1970 and another TZ convert anew.
TEST(LocalTime, EverySecondOfAMinuteAndAnotherZoneReadRight) {
    // 2026-12-31 23:59:00 in Seoul (UTC+9).
    constexpr std::int64_t kMinute = 1798729140;
    for (const std::int64_t second : {0, 1, 58, 59}) {
        EXPECT_EQ(format_local(kMinute + second, "%Y-%m-%d %H:%M:%S"),
                  "2026-12-31 23:59:" + std::string(second < 10 ? "0" : "") + std::to_string(second));
    }
    EXPECT_EQ(format_local(kMinute + 60, "%Y-%m-%d %H:%M:%S %a"), "2027-01-01 00:00:00 Fri");
    EXPECT_EQ(format_local(kMinute - 1, "%H:%M:%S"), "23:58:59");
    EXPECT_EQ(format_local(-1, "%Y-%m-%d %H:%M:%S"), "1970-01-01 08:59:59");
    EXPECT_EQ(format_local(-60, "%H:%M:%S"), "08:59:00");

    const std::string seoul = std::getenv("TZ") != nullptr ? std::getenv("TZ") : "";
    ASSERT_EQ(seoul, "Asia/Seoul");
    ASSERT_EQ(::setenv("TZ", "UTC", 1), 0);
    EXPECT_EQ(format_local(kMinute + 30, "%Y-%m-%d %H:%M:%S"), "2026-12-31 14:59:30");
    ASSERT_EQ(::setenv("TZ", seoul.c_str(), 1), 0);
    EXPECT_EQ(format_local(kMinute + 30, "%Y-%m-%d %H:%M:%S"), "2026-12-31 23:59:30");
}

}  // namespace
}  // namespace pomi
