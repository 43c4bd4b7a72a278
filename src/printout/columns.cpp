#include "printout/columns.h"

#include "core/src/text.h"

namespace pomi {

std::size_t display_width(std::string_view text) {
    std::size_t width = 0;
    for (std::size_t pos = 0; pos < text.size();)
        width += next_code_point(text, pos) < 0x1100 ? 1 : 2;
    return width;
}

std::string pad_right(std::string_view text, std::size_t n) {
    std::string out(text);
    const std::size_t width = display_width(text);
    if (width < n) out.append(n - width, ' ');
    return out;
}

std::string pad_left(std::string_view text, std::size_t n) {
    const std::size_t width = display_width(text);
    std::string out = width < n ? std::string(n - width, ' ') : std::string();
    out += text;
    return out;
}

std::string two_column_line(std::string_view label, std::string_view value) {
    const std::size_t width = display_width(value);
    const std::size_t pad = width <= kLineColumns ? kLineColumns - width : 0;
    return pad_right(label, pad) + std::string(value);
}

std::string dashes() { return std::string(kLineColumns, '-'); }

}  // namespace pomi
