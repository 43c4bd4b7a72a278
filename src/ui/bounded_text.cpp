#include "ui/bounded_text.h"

#include "core/src/text.h"

namespace pomi {

bool exceeds_bound(std::string_view text, std::size_t max_chars) {
    // A text of no more bytes than the bound has no more characters either.
    return text.size() > max_chars && char_count(text) > max_chars;
}

std::string bounded_text(std::string_view text, std::size_t max_chars) {
    if (!exceeds_bound(text, max_chars)) return std::string(text);
    if (max_chars == 0) return std::string();
    return first_chars(text, max_chars - 1) + "…";
}

std::string fit_with_ellipsis(std::string_view text, float room, const std::function<float(std::string_view)>& width) {
    if (width(text) <= room) return std::string(text);
    // The most characters that fit with the ellipsis, found by halving.
    std::size_t fits = 0;
    std::size_t too_many = char_count(text);
    while (too_many - fits > 1) {
        const std::size_t mid = fits + (too_many - fits) / 2;
        if (width(first_chars(text, mid) + "…") <= room) fits = mid;
        else too_many = mid;
    }
    return first_chars(text, fits) + "…";
}

std::string bounded_lines(std::string_view text, std::size_t max_lines) {
    std::size_t end = 0;
    for (std::size_t line = 0; line < max_lines; ++line) {
        end = text.find('\n', end);
        if (end == std::string_view::npos) return std::string(text);
        if (line + 1 < max_lines) ++end;
    }
    if (max_lines == 0) return std::string();
    return std::string(text.substr(0, end)) + "…";
}

}  // namespace pomi
