#pragma once
// Dotted version numbers and their order.
#include <cstdint>
#include <string_view>
#include <vector>

namespace pomi {

// Splits at every "." and reads each piece (blanks around it removed, an
// optional "+") as an unsigned 64-bit number; an empty, malformed or too large
// piece reads as 0.
std::vector<std::uint64_t> parse_version(std::string_view text);

// True when `a` is newer than `b`: the first differing number decides; when one
// list is a prefix of the other, the longer is newer.
bool version_is_newer(std::string_view a, std::string_view b);

}  // namespace pomi
