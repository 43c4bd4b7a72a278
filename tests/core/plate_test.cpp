/*
 * Checks that plate_digits keeps only ASCII digits and plate_last4 keeps the last four of them,
 * and that default_stores returns the three built-in policies.
 */
#include <gtest/gtest.h>

#include "core/src/plate.h"

namespace pomi {
namespace {

// Digits are gathered in order from anywhere in the text, so "1a2b3c4d5" gives "12345" and a last
// four of "2345". With fewer than four digits, all are kept, and full-width digits are not
// counted.
TEST(Plate, DigitsAndLastFour) {
    struct Case { const char* text; const char* digits; const char* last4; };
    const Case cases[] = {
        {"12가 3456", "123456", "3456"},
        {"서울 7", "7", "7"},
        {"", "", ""},
        {"가나다", "", ""},
        {"\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93\xEF\xBC\x94", "", ""},  // full-width 1234
        {"  98-76 ", "9876", "9876"},
        {"123", "123", "123"},
        {"1a2b3c4d5", "12345", "2345"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plate_digits(c.text), c.digits) << c.text;
        EXPECT_EQ(plate_last4(c.text), c.last4) << c.text;
    }
}

// The whole list is compared at once, names and discount entries included, so any change to the
// built-in stores must be made here too.
TEST(Plate, DefaultStores) {
    const std::vector<FeePolicy> expected = {
        {"공예관", 30, 2000, 30, 2000, 3, 0, false,
         {{"업무협의", DiscountMode::Full, 0}, {"확인증", DiscountMode::Input, 0}}},
        {"패션", 60, 5000, 10, 1000, 3, 0, true, {{"할인권 1시간", DiscountMode::Minutes, 60}}},
        {"외부주차", 60, 5000, 10, 1000, 3, 0, true, {{"할인권 1시간", DiscountMode::Minutes, 60}}},
    };
    EXPECT_EQ(default_stores(), expected);
}

}  // namespace
}  // namespace pomi
