// The shop texts at the end of every printout, the stamp cuts and the test page.
#include <gtest/gtest.h>

#include "core/src/clock.h"
#include "printout/stamp_cuts.h"
#include "printout/shop_texts.h"
#include "printout/test_page.h"
#include "printout_text.h"
#include "tests/support/fixed_clock.h"

namespace pomi {
namespace {

using testing::lines_of;
using testing::spaces;
using Lines = std::vector<std::string>;

Lines trailer(const ShopTexts& shop) {
    Printout p;
    append_shop_texts(p, shop);
    return lines_of(p);
}

TEST(ShopTexts, EmptyTextsLeaveOneEmptyLine) {
    EXPECT_EQ(trailer({}), (Lines{"L-- "}));
    EXPECT_EQ(trailer({" \u3000", "\r\n \n\t"}), (Lines{"L-- "}));
}

TEST(ShopTexts, FooterLinesTrimmedThenShopNameInBold) {
    const ShopTexts shop{"  포미 주차장 ", "  사업자 123-45-67890  \r\n\r\n서울시 중구 1   \r\n"};
    EXPECT_EQ(trailer(shop), (Lines{"L-- ", "L-- 사업자 123-45-67890", "L-- 서울시 중구 1", "LB- 포미 주차장"}));
    // A text wider than the paper goes on at a space, never inside a word.
    EXPECT_EQ(trailer({"포미 주차장 공예관점 본관 지하 주차관리사무소 야간", "서울특별시 중구 세종대로 110 포미빌딩 별관동 2층"}),
              (Lines{"L-- ", "L-- 서울특별시 중구 세종대로 110 포미빌딩", "L-- 별관동 2층", "LB- 포미 주차장 공예관점 본관 지하",
                     "LB- 주차관리사무소 야간"}));
    // LF alone ends lines too; a CR inside a line stays.
    EXPECT_EQ(trailer({"", "a\nb\rc\n\nd"}), (Lines{"L-- ", "L-- a", "L-- b\rc", "L-- d"}));
}

TEST(StampCuts, MinuteAndClockOfAStamp) {
    const struct {
        const char* stamp;
        const char* minute;
        const char* clock;
    } cases[] = {
        {"2024-03-05 09:07:33", "2024-03-05 09:07", "09:07"},
        {"2024-03-05 09:07", "2024-03-05 09:07", "09:07"},
        {"2024-03-05", "2024-03-05", "2024-03-05"},  // shorter than 16 bytes: whole
        {"", "", ""},
        // 17th byte inside a character: whole stamp for both cuts.
        {"2024-03-05 09:0가", "2024-03-05 09:0가", "2024-03-05 09:0가"},
        // Byte 12 inside a character: the clock cut falls back, the minute cut does not.
        {"2024-03-0가09:07:00", "2024-03-0가09:0", "2024-03-0가09:07:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stamp_to_minute(c.stamp), c.minute) << c.stamp;
        EXPECT_EQ(clock_time(c.stamp), c.clock) << c.stamp;
    }
}

TEST(TestPage, Lines) {
    const Lines lines = [] {
        FixedClock fixed("2024-03-05 09:07:33");
        return lines_of(layout_test_page({"포미", "전화 02-123-4567"}));
    }();
    EXPECT_EQ(lines, (Lines{
                         "CBD 시험 인쇄",
                         "L-- ",
                         "L-- 한글 확인: 가나다라 공예관 패션 외부주차",
                         "L-- 숫자" + spaces(27) + "1,234,567원",
                         "L-- 2024-03-05 09:07:33",
                         "L-- ",
                         "L-- 전화 02-123-4567",
                         "LB- 포미",
                     }));
}

}  // namespace
}  // namespace pomi
