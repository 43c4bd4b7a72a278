#pragma once
// Dates typed as bare digits on a booth keyboard.
#include <optional>
#include <string>
#include <string_view>

namespace pomi {

// "YYYY-MM-DD" from the ASCII digits of the text (other characters ignored):
// 4 = MMDD of the current local year, 6 = YYMMDD of 2000 + YY, 8 = YYYYMMDD;
// the date must exist.
std::optional<std::string> parse_short_date(std::string_view typed);

}  // namespace pomi
