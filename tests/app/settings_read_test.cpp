/*
 * Tests the readers that turn stored setting texts into values: the baud rate, the days records
 * are kept, the theme code, the ticket flag and the test script's steps. Each reader is strict. A
 * text that is not exactly a number or a known code gets the default, and nothing is trimmed or
 * partly read. Theme codes are also checked both ways against the palette table, so a stored code
 * and the index it gives stay in step.
 */
#include "app/settings_read.h"
#include "ui/theme.h"

#include <gtest/gtest.h>

namespace pomi {
namespace {

// An optional plus sign and digits that fit in 32 bits are read. Anything else gives 9600:
// 4294967296 (one past the top), spaces, a minus sign, or the letters O in "96OO".
TEST(SettingsRead, BaudIsAStrictUnsigned32BitNumber) {
    const struct {
        const char* text;
        std::uint32_t baud;
    } cases[] = {
        {"19200", 19200}, {"+115200", 115200}, {"0", 0}, {"4294967295", 4294967295u},
        {"4294967296", 9600}, {" 19200", 9600}, {"19200 ", 9600}, {"-1", 9600},
        {"", 9600}, {"+", 9600}, {"96OO", 9600}, {"99999999999999999999999", 9600},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_baud(c.text), c.baud) << c.text;
}

// Unlike the baud rate, a minus sign is read, so "-5" stays -5. A number too large for 64 bits
// gives 365, the same as text that is not a number.
TEST(SettingsRead, KeepDaysFallsBackTo365) {
    const struct {
        const char* text;
        std::int64_t days;
    } cases[] = {
        {"90", 90}, {"-5", -5}, {"+30", 30}, {"abc", 365}, {"", 365}, {"+", 365},
        {"30 ", 365}, {"99999999999999999999", 365},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_keep_days(c.text), c.days) << c.text;
}

// Only the exact texts "A" and "C" map to a theme other than 0, so lowercase "a" and "AB" fall to
// 0. The loop checks that code and index round-trip for indexes 0 to 2.
TEST(SettingsRead, ThemeAndTicketFlagsAreExactTexts) {
    EXPECT_EQ(theme_index_from_code("A"), 2);
    EXPECT_EQ(theme_index_from_code("C"), 1);
    EXPECT_EQ(theme_index_from_code("B"), 0);
    EXPECT_EQ(theme_index_from_code("a"), 0);
    EXPECT_EQ(theme_index_from_code("AB"), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(theme_index_from_code(theme_code(i)), i);

    EXPECT_TRUE(print_ticket_on("1"));
    for (const char* off : {"0", "true", " 1", "1 ", ""}) EXPECT_FALSE(print_ticket_on(off)) << off;
}

// Every palette entry's code must equal theme_code at that index, or a stored theme would reopen
// as a different palette.
TEST(SettingsRead, StoredThemeCodesAreThePaletteTableCodes) {
    for (int index = 0; index < kThemeCount; ++index) {
        EXPECT_STREQ(theme_palette(index).code, theme_code(index));
        EXPECT_EQ(theme_index_from_code(theme_palette(index).code), index);
    }
}

// The script is split at each '|', keeping empty pieces and spaces, and an empty script is one
// empty step. Any text that is not valid UTF-8 refuses the whole script.
TEST(SettingsRead, ScriptStepsKeepEmptyPieces) {
    using Steps = std::vector<std::string>;
    EXPECT_EQ(split_script("tab:search||key:Enter|"), (Steps{"tab:search", "", "key:Enter", ""}));
    EXPECT_EQ(split_script(""), (Steps{""}));
    EXPECT_EQ(split_script(" type:1234 "), (Steps{" type:1234 "}));
    EXPECT_EQ(split_script("type:가나|shot:a"), (Steps{"type:가나", "shot:a"}));
    EXPECT_EQ(split_script("type:\xff"), std::nullopt);
    EXPECT_EQ(split_script("type:\xed\xa0\x80"), std::nullopt);  // an encoded surrogate
}

}  // namespace
}  // namespace pomi
