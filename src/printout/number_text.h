#pragma once
// The one text form of amounts and of minutes, on screen and on paper.
#include <cstdint>
#include <string>
#include <string_view>

namespace pomi {

// Whole won with a comma between groups of three digits and a leading "-" when
// negative; no currency unit ("1,234,567", "-5,000").
std::string money_text(std::int64_t amount);

// Minutes as "{}분", "{}시간" or "{}시간 {}분"; a negative count gets a leading "-".
std::string duration_text(std::int64_t minutes);

// What follows a discount's name to give its minutes: " " and `duration_text`, or
// nothing when the name already ends with that text ("할인권 1시간", 60 minutes).
std::string minutes_after_name(std::string_view name, std::int64_t minutes);

}  // namespace pomi
