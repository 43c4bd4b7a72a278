// Amounts, durations and the column rules of the 42-column line.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "printout/columns.h"
#include "printout/number_text.h"

namespace pomi {
namespace {

TEST(MoneyText, GroupsDigitsInThreesWithSign) {
    const struct {
        std::int64_t amount;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-1, "-1"},
        {999, "999"},
        {1000, "1,000"},
        {-5000, "-5,000"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) EXPECT_EQ(money_text(c.amount), c.text) << c.amount;
}

TEST(DurationText, MinutesHoursAndBoth) {
    const struct {
        std::int64_t minutes;
        const char* text;
    } cases[] = {
        {0, "0분"},     {59, "59분"},          {60, "1시간"},          {61, "1시간 1분"},
        {150, "2시간 30분"}, {1440, "24시간"}, {-5, "-5분"},          {-90, "-1시간 30분"},
        {std::numeric_limits<std::int64_t>::min(), "-153722867280912930시간 8분"},
    };
    for (const auto& c : cases) EXPECT_EQ(duration_text(c.minutes), c.text) << c.minutes;
}

TEST(DisplayWidth, OneColumnBelowU1100TwoFromThere) {
    const struct {
        const char* text;
        std::size_t width;
    } cases[] = {
        {"", 0},
        {"ABC 12", 6},
        {"·", 1},            // U+00B7 middle dot
        {"é", 1},            // precomposed Latin letter
        {"\u10FF", 1},       // last code point below the wide range
        {"\u1100", 2},       // Hangul jamo
        {"매장", 4},
        {"—", 2},            // em dash
        {"→", 2},
        {"😀", 2},
        {"12,000원", 8},
        {"티켓 12", 7},
    };
    for (const auto& c : cases) EXPECT_EQ(display_width(c.text), c.width) << c.text;
}

TEST(Padding, WidensByColumnsAndNeverCuts) {
    EXPECT_EQ(pad_right("가나다", 8), "가나다  ");
    EXPECT_EQ(pad_left("12,000", 15), "         12,000");
    EXPECT_EQ(pad_right("가나다라", 6), "가나다라");  // 8 columns stay whole
    EXPECT_EQ(pad_left("가나다라", 6), "가나다라");
    EXPECT_EQ(pad_right("", 3), "   ");
    EXPECT_EQ(pad_left("AB", 2), "AB");
}

TEST(TwoColumnLine, ValueEndsAtColumn42) {
    const std::string line = two_column_line("매장", "A");
    EXPECT_EQ(line, "매장" + std::string(37, ' ') + "A");
    EXPECT_EQ(display_width(line), 42u);

    const std::string mixed = two_column_line("받은 돈", "12,000원");
    EXPECT_EQ(display_width(mixed), 42u);
    EXPECT_TRUE(mixed.ends_with(" 12,000원"));

    EXPECT_EQ(two_column_line("매장", ""), "매장" + std::string(38, ' '));
}

TEST(TwoColumnLine, WideValueFollowsTheWholeLabelAfterASpace) {
    const std::string value42(42, 'x');
    EXPECT_EQ(two_column_line("차량번호", value42), "차량번호 " + value42);
    // Label and value together wider than the line: nothing is cut, one space between.
    const std::string plate34 = "서울" + std::string(30, '9');  // 34 columns
    EXPECT_EQ(two_column_line("차량번호", plate34), "차량번호 " + plate34);
    const std::string plate33 = "서울" + std::string(29, '9');  // 33 columns: one space
    EXPECT_EQ(two_column_line("차량번호", plate33), "차량번호 " + plate33);
    EXPECT_EQ(two_column_line("", value42), value42);
}

TEST(FitColumns, CutsOnCharactersByColumns) {
    EXPECT_EQ(fit_columns("포미빌딩", 8), "포미빌딩");
    EXPECT_EQ(fit_columns("포미빌딩", 7), "포미빌");
    EXPECT_EQ(fit_columns("A포B", 2), "A");
    EXPECT_EQ(fit_columns("A포B", 3), "A포");
    EXPECT_EQ(fit_columns("abc", 0), "");
    EXPECT_EQ(columns_left(41), 0u);
    EXPECT_EQ(columns_left(50), 0u);
    EXPECT_EQ(columns_left(4), 37u);
}

}  // namespace
}  // namespace pomi
