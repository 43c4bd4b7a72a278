#pragma once
// The built-in store policies and the reduction of a plate to its digits.
#include <string>
#include <string_view>
#include <vector>

#include "core/src/fee.h"

namespace pomi {

// A fresh list of the three built-in policies, in seeding order.
std::vector<FeePolicy> default_stores();

// The ASCII digits 0-9 of the text, in order; everything else is dropped.
std::string plate_digits(std::string_view text);

// The last four of plate_digits (all of them when fewer).
std::string plate_last4(std::string_view text);

}  // namespace pomi
