#pragma once
// Cuts of a time stamp "YYYY-MM-DD HH:MM:SS" for the printouts and the screens; a printout
// prints a stamp without the usual shape whole, a screen cell shows nothing.
#include <string>
#include <string_view>

namespace pomi {

// "YYYY-MM-DD HH:MM": the first 16 bytes when they end on a character boundary.
std::string stamp_to_minute(std::string_view stamp);

// "HH:MM": bytes 12 to 16 when both ends lie on character boundaries.
std::string clock_time(std::string_view stamp);

// "MM-DD HH:MM": bytes 6 to 16 for the screens, which show nothing (empty)
// for a stamp shorter than that or one whose cut would split a character.
std::string month_day_minute(std::string_view stamp);

}  // namespace pomi
