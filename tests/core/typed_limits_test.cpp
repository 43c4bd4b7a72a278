/*
 * Checks the typed-input limits. The text check refuses characters beyond the Basic Multilingual
 * Plane, U+FFFD and invalid bytes, and invisible direction and line-break controls. It also
 * refuses text longer than the maximum in characters. The won and minute checks refuse values
 * above fixed ceilings. A refusal is a message that starts with the field label, and acceptance is
 * nullopt.
 */
#include "core/src/typed_limits.h"

#include <gtest/gtest.h>

namespace pomi {
namespace {

TEST(TypedLimits, TextsThatCannotBeKeptOrAreTooLongAreRefusedByName) {
    // Each case gives the text, the maximum character count, and the expected message or nullopt.
    const struct {
        std::string text;
        std::size_t max;
        std::optional<std::string> problem;
    } cases[] = {
        {"12가 3456", 20, std::nullopt},
        {"손님 \u3000 Ω€", 20, std::nullopt},  // the Basic Multilingual Plane is kept
        {"\U0001F697 손님 \U0001F600", 20,
         "전체 번호: U+1F697 글자(이모지 등)는 쓸 수 없어요 — 지우고 다시 적어 주세요"},
        {"\uFFFD 손님", 20, "전체 번호: 깨진 글자(U+FFFD, 이모지 등이 바뀐 것)는 쓸 수 없어요 — 지우고 다시 적어 주세요"},
        {"abc\xff", 20, "전체 번호: 깨진 글자(U+FFFD, 이모지 등이 바뀐 것)는 쓸 수 없어요 — 지우고 다시 적어 주세요"},
        // Controls the fonts do not draw: shown as "?" and reordering a CSV viewer's line.
        {"가게\u202E명", 20, "전체 번호: U+202E 글자(보이지 않는 제어 문자)는 쓸 수 없어요 — 지우고 다시 적어 주세요"},
        {"\u2066가\u2069", 20, "전체 번호: U+2066 글자(보이지 않는 제어 문자)는 쓸 수 없어요 — 지우고 다시 적어 주세요"},
        {"a\u200Fb", 20, "전체 번호: U+200F 글자(보이지 않는 제어 문자)는 쓸 수 없어요 — 지우고 다시 적어 주세요"},
        {"a\u2028b", 20, "전체 번호: U+2028 글자(보이지 않는 제어 문자)는 쓸 수 없어요 — 지우고 다시 적어 주세요"},
        {"a\u0085b", 20, "전체 번호: U+0085 글자(보이지 않는 제어 문자)는 쓸 수 없어요 — 지우고 다시 적어 주세요"},
        {"a\u061Cb", 20, "전체 번호: U+061C 글자(보이지 않는 제어 문자)는 쓸 수 없어요 — 지우고 다시 적어 주세요"},
        // Invisible characters the fonts draw (empty) are kept.
        {"a\u200Bb\u200Dc\u00AD\u2060\uFEFF", 20, std::nullopt},
        {std::string(20, '1'), 20, std::nullopt},
        {std::string(21, '1'), 20, "전체 번호: 20자까지 쓸 수 있어요(지금 21자)"},
        {std::string(5000, '1'), 20, "전체 번호: 20자까지 쓸 수 있어요(지금 5,000자)"},
    };
    // The first refused character is named by its code point; a malformed byte such as 0xFF is
    // reported like U+FFFD. Lengths are counted in characters, so exactly 20 passes, 21 fails, and
    // 5000 is shown as "5,000".
    for (const auto& c : cases) EXPECT_EQ(typed_text_problem("전체 번호", c.text, c.max), c.problem) << c.text;
}

TEST(TypedLimits, AmountsAndMinutesHaveTheirCeilings) {
    // 10,000,000 won is the largest accepted amount; one won more is refused.
    EXPECT_EQ(typed_won_problem("금액", 10'000'000), std::nullopt);
    EXPECT_EQ(typed_won_problem("금액", 10'000'001), "금액: 10,000,000원까지 넣을 수 있어요");
    // INT64_MAX gets the same message, so the ceiling check holds at the type's limit.
    EXPECT_EQ(typed_won_problem("금액", INT64_MAX), "금액: 10,000,000원까지 넣을 수 있어요");
    EXPECT_EQ(typed_minutes_problem("확인증", 100'000), std::nullopt);
    EXPECT_EQ(typed_minutes_problem("확인증", INT64_MAX), "확인증: 100,000분까지 넣을 수 있어요");
}

}  // namespace
}  // namespace pomi
