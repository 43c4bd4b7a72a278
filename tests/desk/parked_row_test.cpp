// What one row of the parked-car table shows: elapsed time, fee now, entry
// time of an earlier day, the plate, and the store's dot.
#include "desk/parked_table.h"

#include <gtest/gtest.h>

namespace pomi {
namespace {

// The policy charges 12345 for the first 60 minutes. Because base_always is set, a 30-minute stay
// still costs the full base fee.
StoreRow store(std::int64_t id, std::uint32_t color) {
    StoreRow row;
    row.id = id;
    row.color = color;
    row.policy = FeePolicy{.name = "공예관", .base_min = 60, .base_fee = 12345, .unit_min = 10,
                           .unit_fee = 1000, .grace_min = 0, .free_min = 0, .base_always = true,
                           .discounts = {}};
    return row;
}

// Plate and last4 are the same here, so show_plate is false unless a test changes the plate.
Park car(std::string in_at, std::string biz_in, std::int64_t store_id = 1) {
    Park p;
    p.id = 17;
    p.last4 = "1234";
    p.plate = "1234";
    p.store_id = store_id;
    p.store_name = "공예관";
    p.in_at = std::move(in_at);
    p.biz_in = std::move(biz_in);
    return p;
}

// This is passed as the business day that counts as today.
const char* kToday = "2026-12-11";

TEST(ParkedRowTest, ElapsedTimeReadsInMinutesAndHours) {
    struct Case {
        const char* in_at;
        const char* elapsed;
    };
    // Elapsed time is counted against the fixed "now" and cut to whole minutes. 61 minutes reads
    // "1시간 1분", and exactly 60 reads "1시간" with no zero minutes. Hours are not rolled into days
    // (25시간), and a future or unreadable entry time reads "0분".
    const Case cases[] = {
        {"2026-12-11 10:00:00", "0분"},      {"2026-12-11 09:01:00", "59분"},
        {"2026-12-11 09:00:00", "1시간"},    {"2026-12-11 08:59:00", "1시간 1분"},
        {"2026-12-10 09:00:00", "25시간"},   {"2026-12-11 10:30:00", "0분"},  // entry in the future
        {"not a time", "0분"},
    };
    const std::vector<StoreRow> stores = {store(1, 0x2563C9)};
    for (const Case& c : cases) {
        const ParkedRow row =
            parked_row(car(c.in_at, kToday), stores, "2026-12-11 10:00:00", kToday, theme_palette(0));
        EXPECT_EQ(row.elapsed, c.elapsed) << c.in_at;
    }
}

// A car whose business day is today shows only HH:MM. A car from an earlier day shows MM-DD HH:MM
// and is flagged earlier_day, and an entry time cut short shows nothing.
TEST(ParkedRowTest, EntryTimeOfAnEarlierDayShowsItsDateInTheWarningColour) {
    const std::vector<StoreRow> stores = {store(1, 0x2563C9)};
    const ParkedRow today = parked_row(car("2026-12-11 09:12:00", kToday), stores,
                                       "2026-12-11 10:00:00", kToday, theme_palette(0));
    EXPECT_EQ(today.entry, "09:12");
    EXPECT_FALSE(today.earlier_day);

    const ParkedRow yesterday = parked_row(car("2026-12-10 23:50:00", "2026-12-10"), stores,
                                           "2026-12-11 10:00:00", kToday, theme_palette(0));
    EXPECT_EQ(yesterday.entry, "12-10 23:50");
    EXPECT_TRUE(yesterday.earlier_day);

    const ParkedRow cut = parked_row(car("2026-12-11 09:1", kToday), stores, "2026-12-11 10:00:00",
                                     kToday, theme_palette(0));
    EXPECT_EQ(cut.entry, "");
}

// The fee is the store policy's fee at this moment, written with thousands commas and the won
// sign. A car whose store is missing from the list costs "0원", and its dot takes each theme's
// weak_text colour.
TEST(ParkedRowTest, FeeNowComesFromTheStorePolicyAndIsZeroForAHiddenStore) {
    const std::vector<StoreRow> stores = {store(1, 0x2563C9)};
    const ParkedRow found = parked_row(car("2026-12-11 09:30:00", kToday), stores,
                                       "2026-12-11 10:00:00", kToday, theme_palette(0));
    EXPECT_EQ(found.fee, "12,345원");
    EXPECT_EQ(found.dot, rgb_color(0x2563C9));

    for (int theme = 0; theme < kThemeCount; ++theme) {
        const ParkedRow hidden = parked_row(car("2026-12-11 09:30:00", kToday, 9), stores,
                                            "2026-12-11 10:00:00", kToday, theme_palette(theme));
        EXPECT_EQ(hidden.fee, "0원");
        EXPECT_EQ(hidden.dot, theme_palette(theme)[Slot::weak_text]);
    }
}

// Under theme 2 the store colour is lightened. Channels already at 0xFF stay, 0x80 becomes 0xAC,
// and 0x00 becomes 0x59, so every channel moves about 35% of the way to 0xFF.
TEST(ParkedRowTest, DarkThemeLightensTheStoreDot) {
    const std::vector<StoreRow> stores = {store(1, 0x80FF00)};
    const ParkedRow row = parked_row(car("2026-12-11 09:30:00", kToday), stores,
                                     "2026-12-11 10:00:00", kToday, theme_palette(2));
    EXPECT_EQ(row.dot, rgb_color(0xACFF59));
}

// The full plate is shown only when it differs from the four digits.
TEST(ParkedRowTest, FullPlateShowsOnlyWhenItDiffersFromTheDigits) {
    const std::vector<StoreRow> stores = {store(1, 0x2563C9)};
    Park plain = car("2026-12-11 09:30:00", kToday);
    EXPECT_FALSE(parked_row(plain, stores, "2026-12-11 10:00:00", kToday, theme_palette(0)).show_plate);
    Park full = plain;
    full.plate = "12가1234";
    EXPECT_TRUE(parked_row(full, stores, "2026-12-11 10:00:00", kToday, theme_palette(0)).show_plate);
}

}  // namespace
}  // namespace pomi
