#include "printout/columns.h"

#include "core/src/text.h"
#include "printout/escpos.h"

namespace pomi {

std::size_t display_width(std::string_view text) { return printed_columns(text); }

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

bool fits_one_line(std::string_view label, std::string_view value) {
    const std::size_t space = !label.empty() && !value.empty() ? 1 : 0;
    return display_width(label) + space + display_width(value) <= kLineColumns;
}

std::vector<std::string> wrap_columns(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t width = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        next_code_point(text, pos);
        const std::string_view character = text.substr(start, pos - start);
        const std::size_t columns = display_width(character);
        if (width + columns > kLineColumns && !line.empty()) {
            lines.push_back(std::move(line));
            line.clear();
            width = 0;
        }
        line += character;
        width += columns;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

std::vector<std::string> right_aligned_lines(std::string_view text) {
    std::vector<std::string> lines = wrap_columns(text);
    for (std::string& line : lines) line = pad_left(line, kLineColumns);
    return lines;
}

std::vector<std::string> name_then_figures(std::string_view name, std::string_view figures) {
    std::vector<std::string> lines = wrap_columns(name);
    for (std::string& line : right_aligned_lines(figures)) lines.push_back(std::move(line));
    return lines;
}

std::vector<std::string> two_column_lines(std::string_view label, std::string_view value) {
    if (fits_one_line(label, value)) return {two_column_line(label, value)};
    return name_then_figures(label, value);
}

std::string dashes() { return std::string(kLineColumns, '-'); }

}  // namespace pomi
