/*
 * Checks the UTF-8 text helpers. They trim Unicode spaces, count and cut by character rather than
 * by byte, and parse strict 64-bit integers. They also choose a Korean particle from the word's
 * last sound and join only the non-empty parts. Each test calls the helpers directly with literal
 * inputs, and no state is shared between tests.
 */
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
    // Three Hangul syllables take nine bytes and three ASCII letters take three, yet the count is
    // 6, not 12.
    EXPECT_EQ(char_count("가나다abc"), 6u);
    EXPECT_EQ(first_chars("가나다abc", 2), "가나");
    EXPECT_EQ(first_chars("ab", 5), "ab");
    // The slice is a half-open character range: index 5 is the '1' after "2026-", and index 16 is
    // the ':' before the seconds, so 11 characters come back.
    EXPECT_EQ(char_slice("2026-12-13 10:20:30", 5, 16), "12-13 10:20");
    // A start past the end gives an empty string rather than failing.
    EXPECT_EQ(char_slice("abc", 5, 9), "");
    EXPECT_EQ(char_count("\xFF\xFE"), 2u);  // malformed bytes count one each
}

TEST(Text, StrictInteger) {
    EXPECT_EQ(parse_int64_strict("9600"), 9600);
    EXPECT_EQ(parse_int64_strict("-12"), -12);
    EXPECT_EQ(parse_int64_strict("+7"), 7);
    // Refused are an empty string, a sign alone, surrounding spaces, a decimal point, a hex
    // prefix, a 20-digit value above the int64 maximum, and a non-ASCII digit.
    for (const char* bad : {"", "-", " 1", "1 ", "1.0", "0x10", "99999999999999999999", "１"})
        EXPECT_FALSE(parse_int64_strict(bad).has_value()) << bad;
}

}  // namespace
TEST(Text, ParticleFollowsTheLastSound) {
    struct Case {
        const char* word;
        Particle particle;
        const char* expected;
    };
    // Digits take the particle their Korean reading needs. A final Latin letter whose sound cannot
    // be told gets both forms, and an empty word gets the paired particle alone.
    const Case cases[] = {
        {"일 마감 요약", Particle::Object, "일 마감 요약을"},  // 약: final ㄱ
        {"주차 내역", Particle::Object, "주차 내역을"},
        {"기간 요약", Particle::Object, "기간 요약을"},
        {"출차", Particle::Topic, "출차는"},  // 차: no final
        {"다시 정산", Particle::Topic, "다시 정산은"},
        {"마감 보정", Particle::Topic, "마감 보정은"},
        {"매장", Particle::Subject, "매장이"},
        {"위치", Particle::Subject, "위치가"},
        {"티켓 3", Particle::Object, "티켓 3을"},  // 삼
        {"티켓 2", Particle::Object, "티켓 2를"},  // 이
        {"B1", Particle::Subject, "B1이"},         // 일
        {"POMI", Particle::Object, "POMI을(를)"},  // not told by the letter
        {"", Particle::Topic, "은(는)"},
    };
    for (const Case& c : cases) EXPECT_EQ(with_particle(c.word, c.particle), c.expected) << c.word;
}

TEST(Text, JoinLeavesOutEmptyPartsWithTheirSeparator) {
    // The empty third part is dropped together with its separator, so no doubled " ·  · " appears.
    EXPECT_EQ(join_nonempty({"1234", "패션", "", "2026-12-14 10:09"}, " · "), "1234 · 패션 · 2026-12-14 10:09");
    // Empty parts at either end leave no leading or trailing separator.
    EXPECT_EQ(join_nonempty({"", "A", ""}, " · "), "A");
    EXPECT_EQ(join_nonempty({"", ""}, " · "), "");
}

}  // namespace pomi
