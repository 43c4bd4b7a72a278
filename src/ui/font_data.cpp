/*
 * Hands out the embedded font bytes and the program's character list as spans over data linked
 * into the program, copying nothing; each face's span runs from its begin symbol up to its end
 * symbol.
 */
#include "ui/font_data.h"

#include <cstddef>

extern "C" {
extern const unsigned char pomi_font_regular_begin[];
extern const unsigned char pomi_font_regular_end[];
extern const unsigned char pomi_font_bold_begin[];
extern const unsigned char pomi_font_bold_end[];
}

namespace pomi::font_data {

extern const std::uint16_t* const kProgramCodePoints;
extern const std::size_t kProgramCodePointCount;

std::span<const unsigned char> regular() {
    // The size is end minus begin, so both symbols must bound one contiguous block, with end not
    // before begin.
    return {pomi_font_regular_begin, static_cast<std::size_t>(pomi_font_regular_end - pomi_font_regular_begin)};
}

std::span<const unsigned char> bold() {
    return {pomi_font_bold_begin, static_cast<std::size_t>(pomi_font_bold_end - pomi_font_bold_begin)};
}

std::span<const std::uint16_t> program_code_points() {
    return {kProgramCodePoints, kProgramCodePointCount};
}

}  // namespace pomi::font_data
