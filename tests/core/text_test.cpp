#include <gtest/gtest.h>

#include "core/src/text.h"

namespace pomi {
namespace {

TEST(Text, TrimUnicodeSpace) {
    EXPECT_EQ(trim("  abc \t\n"), "abc");
    EXPECT_EQ(trim("\xE3\x80\x80가 나\xC2\xA0"), "가 나");  // ideographic space, NBSP
    EXPECT_EQ(trim(" \t "), "");
    EXPECT_EQ(trim(""), "");
}

TEST(Text, CountAndCut) {
    EXPECT_EQ(char_count("가나다abc"), 6u);
    EXPECT_EQ(first_chars("가나다abc", 2), "가나");
    EXPECT_EQ(first_chars("ab", 5), "ab");
    EXPECT_EQ(char_slice("2026-12-13 10:20:30", 5, 16), "12-13 10:20");
    EXPECT_EQ(char_slice("abc", 5, 9), "");
    EXPECT_EQ(char_count("\xFF\xFE"), 2u);  // malformed bytes count one each
}

TEST(Text, StrictInteger) {
    EXPECT_EQ(parse_int64_strict("9600"), 9600);
    EXPECT_EQ(parse_int64_strict("-12"), -12);
    EXPECT_EQ(parse_int64_strict("+7"), 7);
    for (const char* bad : {"", "-", " 1", "1 ", "1.0", "0x10", "99999999999999999999", "１"})
        EXPECT_FALSE(parse_int64_strict(bad).has_value()) << bad;
}

}  // namespace
}  // namespace pomi
