#include "printout/columns.h"

#include "core/src/text.h"

namespace pomi {

namespace {

std::size_t columns_of(char32_t cp) { return cp < 0x1100 ? 1 : 2; }

}  // namespace

std::size_t display_width(std::string_view text) {
    std::size_t width = 0;
    for (std::size_t pos = 0; pos < text.size();) width += columns_of(next_code_point(text, pos));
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
    std::string line = pad_right(label, pad);
    if (!label.empty() && display_width(label) >= pad) line += ' ';
    return line + std::string(value);
}

std::string fit_columns(std::string_view text, std::size_t n) {
    std::size_t width = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        width += columns_of(next_code_point(text, pos));
        if (width > n) return std::string(text.substr(0, start));
    }
    return std::string(text);
}

std::size_t columns_left(std::size_t taken) { return taken + 1 < kLineColumns ? kLineColumns - taken - 1 : 0; }

std::string name_value_line(std::string_view label, std::string_view name) {
    return two_column_line(label, fit_columns(name, columns_left(display_width(label))));
}

std::string name_label_line(std::string_view prefix, std::string_view name, std::string_view suffix,
                            std::string_view value) {
    const std::size_t room = columns_left(display_width(prefix) + display_width(suffix) + display_width(value));
    std::string label(prefix);
    label += fit_columns(name, room);
    label += suffix;
    return two_column_line(label, value);
}

std::string dashes() { return std::string(kLineColumns, '-'); }

}  // namespace pomi
