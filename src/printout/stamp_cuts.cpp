#include "printout/stamp_cuts.h"

namespace pomi {

namespace {

// Whether byte `i` starts a character (the end of the text counts as a start).
bool starts_character(std::string_view text, std::size_t i) {
    return i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
}

}  // namespace

std::string stamp_to_minute(std::string_view stamp) {
    if (stamp.size() >= 16 && starts_character(stamp, 16)) return std::string(stamp.substr(0, 16));
    return std::string(stamp);
}

std::string clock_time(std::string_view stamp) {
    if (stamp.size() >= 16 && starts_character(stamp, 11) && starts_character(stamp, 16))
        return std::string(stamp.substr(11, 5));
    return std::string(stamp);
}

std::string month_day_minute(std::string_view stamp) {
    if (stamp.size() < 16 || !starts_character(stamp, 5) || !starts_character(stamp, 16)) return "";
    return std::string(stamp.substr(5, 11));
}

}  // namespace pomi
