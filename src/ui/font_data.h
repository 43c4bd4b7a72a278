#pragma once
// The embedded Pretendard faces and the characters of the program's own texts.
#include <cstdint>
#include <span>

namespace pomi::font_data {

std::span<const unsigned char> regular();
std::span<const unsigned char> bold();

// Every character outside ASCII found in the program's sources at build time, ascending.
std::span<const std::uint16_t> program_code_points();

}  // namespace pomi::font_data
