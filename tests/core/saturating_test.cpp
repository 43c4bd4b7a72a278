/*
 * Checks that saturating_add, saturating_sub and saturating_mul give the exact int64 result when
 * it fits and the nearer limit when it does not.
 */
#include <gtest/gtest.h>

#include "core/src/saturating.h"

namespace pomi {
namespace {

TEST(Saturating, StopsAtTheNearerLimitAndIsExactInside) {
    constexpr auto max = kInt64Max;
    constexpr auto min = kInt64Min;
    enum Op { Add, Sub, Mul };
    struct Case {
        Op op;
        std::int64_t a, b, want;
    };
    // For example, 0 minus kInt64Min would be kInt64Max+1, so it stops at max, while min minus min
    // is exactly 0. -4'000'000'000 times 4'000'000'000 is about -1.6e19, below min, so the result
    // is min.
    const Case cases[] = {
        {Add, 2, 3, 5},          {Add, max, 1, max},       {Add, max, max, max},   {Add, min, -1, min},
        {Add, min, max, -1},     {Add, -5, 3, -2},         {Add, max - 1, 1, max},
        {Sub, 2, 3, -1},         {Sub, min, 1, min},       {Sub, max, -1, max},    {Sub, 0, min, max},
        {Sub, -1, min, max},     {Sub, min, min, 0},
        {Mul, 6, 7, 42},         {Mul, max, 2, max},       {Mul, max, -2, min},    {Mul, min, -1, max},
        {Mul, min, 1, min},      {Mul, -3, 4, -12},        {Mul, 0, min, 0},       {Mul, -4'000'000'000, 4'000'000'000, min},
    };
    for (const Case& c : cases) {
        const std::int64_t got = c.op == Add   ? saturating_add(c.a, c.b)
                                 : c.op == Sub ? saturating_sub(c.a, c.b)
                                               : saturating_mul(c.a, c.b);
        EXPECT_EQ(got, c.want) << "op " << c.op << " of " << c.a << " and " << c.b;
    }
    // The static_assert fails the build, not a run, if saturating_add can no longer be used in a
    // constant expression.
    static_assert(saturating_add(max, 1) == max, "usable in constant expressions");
}

}  // namespace
}  // namespace pomi
