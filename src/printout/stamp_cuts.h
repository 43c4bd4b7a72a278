#pragma once
// Cuts of a time stamp "YYYY-MM-DD HH:MM:SS" for the printouts; a stamp that does not
// have the usual shape is printed whole.
#include <string>
#include <string_view>

namespace pomi {

// "YYYY-MM-DD HH:MM": the first 16 bytes when they end on a character boundary.
std::string stamp_to_minute(std::string_view stamp);

// "HH:MM": bytes 12 to 16 when both ends lie on character boundaries.
std::string clock_time(std::string_view stamp);

}  // namespace pomi
