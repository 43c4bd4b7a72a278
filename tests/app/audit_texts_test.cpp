// How audit rows read on screen: amounts with thousands commas, names as written.
#include <gtest/gtest.h>

#include "app/audit_texts.h"

namespace pomi {
namespace {

// Which parts are grouped depends on the row's kind, so 12000원 becomes 12,000원 while 1000원샵 and
// bracketed coupon names stay as written. An empty before shows only the after, and an empty 할인[]
// is dropped.
TEST(AuditChangeText, GroupsAmountsAndLeavesDigitsInNames) {
    const struct {
        const char* what;
        const char* before;
        const char* after;
        const char* shown;
    } cases[] = {
        {"출차", "주차 중", "1000원샵 · 90분 · 12000원 → 8000원 · 할인[1000원 쿠폰 30분]",
         " · 주차 중 → 1000원샵 · 90분 · 12,000원 → 8,000원 · 할인[1000원 쿠폰 30분]"},
        {"다시 정산", "1000원 · 12000원", "1000원 · 90분 · 12000원 → 12000원 · 할인[]",
         " · 1000원 · 12,000원 → 1000원 · 90분 · 12,000원 → 12,000원"},
        {"출차 취소", "출차 · 12000원", "주차 중", " · 출차 · 12,000원 → 주차 중"},
        {"영업 마감", "", "2026-12-14 1판 · 받은 돈 120000원 · 보안실 인계 0대",
         " · 2026-12-14 1판 · 받은 돈 120,000원 · 보안실 인계 0대"},
        {"요금 정책 저장", "",
         "1000원샵 기본 30분 2000원 · 10분마다 1000원 · 유예 0분 · 무료 0분 · 기본 안 깎음 끔 · 할인 [2000원권=30분]",
         " · 1000원샵 기본 30분 2,000원 · 10분마다 1,000원 · 유예 0분 · 무료 0분 · 기본 안 깎음 끔 · 할인 "
         "[2000원권=30분]"},
        {"전액 할인", "12000", "0", " · 12,000원 → 0원"},
        // Rows that hold no amounts: every digit as written.
        {"매장 변경", "1000원샵", "2000원", " · 1000원샵 → 2000원"},
        {"출차 때 매장 변경", "1000원샵", "2000원", " · 1000원샵 → 2000원"},
        {"입차", "", "1234 · 5000원 · 1000원 · 2026-12-14 10:09:00", " · 1234 · 5000원 · 1000원 · 2026-12-14 10:09:00"},
    };
    // The row's kind is added to any failure message, so a failing case is easy to find.
    for (const auto& c : cases) EXPECT_EQ(audit_change_text(c.what, c.before, c.after), c.shown) << c.what;
}

}  // namespace
}  // namespace pomi
