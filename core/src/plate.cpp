/*
 * Holds the built-in store policies and reduces plate texts to their digits.
 */
#include "core/src/plate.h"

#include "core/src/text.h"

namespace pomi {

std::vector<FeePolicy> default_stores() {
    return {
        FeePolicy{"공예관", 30, 2000, 30, 2000, 3, 0, false,
                  {{"업무협의", DiscountMode::Full, 0}, {"확인증", DiscountMode::Input, 0}}},
        FeePolicy{"패션", 60, 5000, 10, 1000, 3, 0, true, {{"할인권 1시간", DiscountMode::Minutes, 60}}},
        FeePolicy{"외부주차", 60, 5000, 10, 1000, 3, 0, true, {{"할인권 1시간", DiscountMode::Minutes, 60}}},
    };
}

std::string plate_digits(std::string_view text) { return ascii_digits(text); }

std::string plate_last4(std::string_view text) {
    const std::string digits = plate_digits(text);
    // Example: "12가3456" gives digits "123456" and last four "3456"; "12" stays "12".
    return digits.size() <= 4 ? digits : digits.substr(digits.size() - 4);
}

}  // namespace pomi
