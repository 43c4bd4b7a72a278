// Amounts, durations and the column rules of the 42-column line.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "printout/columns.h"
#include "printout/escpos.h"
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

TEST(DisplayWidth, ColumnsAsPrinted) {
    const struct {
        const char* text;
        std::size_t width;
    } cases[] = {
        {"", 0},
        {"ABC 12", 6},
        {"매장", 4},
        {"12,000원", 8},
        {"·", 2},          // U+00B7 middle dot: a two-byte code
        {"×", 2},
        {"Ω", 2},
        {"…", 2},
        {"é", 6},          // no code: "&#233;"
        {"—", 7},          // U+2014 em dash, no code: "&#8212;"
        {"\u1100", 7},     // Hangul jamo, no code: "&#4352;"
        {"😀", 9},         // "&#128512;"
        {"A\x1B\tB", 2},   // control characters never reach the paper
    };
    for (const auto& c : cases) {
        EXPECT_EQ(display_width(c.text), c.width) << c.text;
        // One byte on the wire is one column on paper.
        auto bytes = render_escpos({{c.text, 0, false, false}});
        ASSERT_TRUE(bytes.has_value()) << bytes.error().text();
        EXPECT_EQ(bytes->size(), render_escpos({{"", 0, false, false}})->size() + c.width) << c.text;
    }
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

TEST(WrapColumns, BreaksBetweenCharactersWithinTheLine) {
    EXPECT_TRUE(wrap_columns("").empty());
    EXPECT_EQ(wrap_columns("포미빌딩"), (std::vector<std::string>{"포미빌딩"}));
    // 41 columns and a two-column syllable: the syllable starts the next line.
    const std::string a41(41, 'a');
    EXPECT_EQ(wrap_columns(a41 + "가나"), (std::vector<std::string>{a41, "가나"}));
    // A reference is one character: never split over two lines.
    const std::string a40(40, 'a');
    EXPECT_EQ(wrap_columns(a40 + "é"), (std::vector<std::string>{a40, "é"}));
    EXPECT_EQ(wrap_columns(std::string(85, 'x')),
              (std::vector<std::string>{std::string(42, 'x'), std::string(42, 'x'), "x"}));
}

TEST(WrapColumns, NeverBreaksInsideANumber) {
    const std::string a38(38, 'a'), a40(40, 'a');
    std::string syllables20;
    for (int i = 0; i < 20; ++i) syllables20 += "가";
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {a38 + "12345", {a38, "12345"}},
        {a38 + " 1,234", {a38 + " ", "1,234"}},  // "," between digits is part of the number
        {a40 + "1.5", {a40, "1.5"}},
        {a40 + "1, 2", {a40 + "1,", " 2"}},      // "," before a space ends the number
        {syllables20 + "123", {syllables20, "123"}},
        {"éééééé1234567", {"éééééé", "1234567"}},  // references 6 columns each
        {std::string(50, '7'), {std::string(42, '7'), std::string(8, '7')}},  // wider than a line
    };
    for (const auto& c : cases) EXPECT_EQ(wrap_columns(c.text), c.lines) << c.text;
}

TEST(WrapWords, BreaksAtSpacesAndCutsOnlyAWordWiderThanALine) {
    const std::string a20(20, 'a'), b21(21, 'b'), b22(22, 'b'), a41(41, 'a');
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"포미 주차장", {"포미 주차장"}},
        {a20 + " " + b21, {a20 + " " + b21}},  // 42 columns: one line
        {a20 + " " + b22, {a20, b22}},
        {a41 + "   b", {a41, "b"}},  // the spaces at the break are left out
        {"a  b", {"a  b"}},           // inside a line they stay
        // The word that would cross the edge starts the next line whole.
        {"포미 주차장 공예관점 사업자등록번호 123-45-67890 대표 홍길동",
         {"포미 주차장 공예관점 사업자등록번호", "123-45-67890 대표 홍길동"}},
        // A word wider than a line alone is cut, and the next word goes on after its end.
        {std::string(50, 'x') + " 끝", {std::string(42, 'x'), std::string(8, 'x') + " 끝"}},
        {"주소 " + std::string(45, '7'), {"주소", std::string(42, '7'), "777"}},
    };
    for (const auto& c : cases) EXPECT_EQ(wrap_words(c.text), c.lines) << c.text;
}

TEST(TwoColumnLines, OneLineWhenBothFitElseTheValueBelowAtTheRight) {
    EXPECT_EQ(two_column_lines("매장", "공예관"), (std::vector<std::string>{two_column_line("매장", "공예관")}));
    const std::string value37 = "서울" + std::string(33, '9');  // 4 + 1 + 37 = 42: one line
    EXPECT_EQ(two_column_lines("매장", value37), (std::vector<std::string>{"매장 " + value37}));
    const std::string value38 = "서울" + std::string(34, '9');  // one column too many
    EXPECT_EQ(two_column_lines("매장", value38), (std::vector<std::string>{"매장", "    " + value38}));
    // A label wider than the line wraps; its value still ends at column 42.
    const std::string label = std::string(45, 'L');
    EXPECT_EQ(two_column_lines(label, "10:09"),
              (std::vector<std::string>{std::string(42, 'L'), "LLL", std::string(37, ' ') + "10:09"}));
    // Nothing after the label: no line for it.
    EXPECT_EQ(two_column_lines(label, ""), (std::vector<std::string>{std::string(42, 'L'), "LLL"}));
}

}  // namespace
}  // namespace pomi
