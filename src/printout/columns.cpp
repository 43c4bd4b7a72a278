/*
 * Implements the receipt column rules on top of printed_columns, which counts the EUC-KR bytes
 * sent to the printer, so every width here is in printer columns. Text is split into UTF-8 code
 * points by characters_of. wrap_columns breaks between code points and moves back so that a number
 * stays whole, and wrap_words builds on it for space-separated words. The name/figures helpers
 * combine wrapping with pad_left to end figures at column 42. Layouts call two_column_lines, which
 * uses fits_one_line to choose one padded line or the wrapped fallback.
 */
#include "printout/columns.h"

#include <algorithm>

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

// pad is the room left for the label so the value ends at column 42. For example, value 1,000원 is
// 7 columns, so pad is 35, and label 매장 is padded to 35 columns, giving 42.
std::string two_column_line(std::string_view label, std::string_view value) {
    const std::size_t width = display_width(value);
    const std::size_t pad = width <= kLineColumns ? kLineColumns - width : 0;
    std::string line = pad_right(label, pad);
    // A label that already fills its room gets no padding, so a single space keeps it apart from
    // the value.
    if (!label.empty() && display_width(label) >= pad) line += ' ';
    return line + std::string(value);
}

bool fits_one_line(std::string_view label, std::string_view value) {
    const std::size_t space = !label.empty() && !value.empty() ? 1 : 0;
    return display_width(label) + space + display_width(value) <= kLineColumns;
}

namespace {

bool is_digit(std::string_view character) {
    return character.size() == 1 && character[0] >= '0' && character[0] <= '9';
}

// Whether a line may end between `before` and the character at `at` of `characters`:
// not inside a number, where a "," or "." between two digits belongs to it.
bool may_break_before(const std::vector<std::string_view>& characters, std::size_t at) {
    // The start and the end of the text are always break points.
    if (at == 0 || at >= characters.size()) return true;
    // A comma or a dot counts as part of a number only between two digits, so 1,000 stays together
    // while a dot after the last digit may start the next line.
    const auto number_part = [&](std::size_t i) {
        if (is_digit(characters[i])) return true;
        const bool separator = characters[i] == "," || characters[i] == ".";
        return separator && i > 0 && i + 1 < characters.size() && is_digit(characters[i - 1]) &&
               is_digit(characters[i + 1]);
    };
    return !(number_part(at - 1) && number_part(at));
}

std::vector<std::string_view> characters_of(std::string_view text) {
    std::vector<std::string_view> characters;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        next_code_point(text, pos);
        characters.push_back(text.substr(start, pos - start));
    }
    return characters;
}

}  // namespace

std::vector<std::string> wrap_columns(std::string_view text) {
    const std::vector<std::string_view> characters = characters_of(text);
    std::vector<std::string> lines;
    std::size_t first = 0;  // the first character of the line being filled
    std::size_t width = 0;
    const auto line_of = [&](std::size_t from, std::size_t to) {
        std::string line;
        for (std::size_t i = from; i < to; ++i) line += characters[i];
        return line;
    };
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const std::size_t columns = display_width(characters[i]);
        // The check i > first stops an empty line from being pushed when one character alone is
        // wider than the line.
        if (width + columns > kLineColumns && i > first) {
            // Back to where the number that would be cut begins, unless it fills the line.
            std::size_t end = i;
            while (end > first && !may_break_before(characters, end)) --end;
            // When the number fills the whole line, it is cut at i after all.
            if (end == first) end = i;
            lines.push_back(line_of(first, end));
            first = end;
            // The width restarts at the columns of the characters moved to the new line, and the
            // current character is added below.
            width = display_width(line_of(first, i));
        }
        width += columns;
    }
    if (first < characters.size()) lines.push_back(line_of(first, characters.size()));
    return lines;
}

std::vector<std::string> wrap_words(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;  // the line being filled
    std::size_t width = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t word_start = text.find_first_not_of(' ', pos);
        if (word_start == std::string_view::npos) break;
        const std::size_t word_end = std::min(text.find(' ', word_start), text.size());
        // The spaces before a word are kept when the word joins the current line and dropped where
        // the line breaks; the text's leading spaces are always dropped.
        const std::string_view gap = text.substr(pos, word_start - pos);
        const std::string_view word = text.substr(word_start, word_end - word_start);
        pos = word_end;
        const std::size_t gap_width = display_width(gap), word_width = display_width(word);
        if (!line.empty() && width + gap_width + word_width <= kLineColumns) {
            line.append(gap).append(word);
            width += gap_width + word_width;
            continue;
        }
        if (!line.empty()) lines.push_back(std::move(line));
        // A word that does not fit starts a new line and is split when it is wider than the line.
        // Its last piece stays open so that later words can join it; the word is never empty, so
        // back() has an element.
        std::vector<std::string> pieces = wrap_columns(word);
        line = std::move(pieces.back());
        pieces.pop_back();
        for (std::string& piece : pieces) lines.push_back(std::move(piece));
        width = display_width(line);
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

std::string leading_chars_within(std::string_view text, std::size_t count, std::size_t columns) {
    std::string out;
    std::size_t width = 0;
    for (const std::string_view character : characters_of(text)) {
        if (count == 0) break;
        const std::size_t w = display_width(character);
        // The count and column limits stop the loop only after something is taken, so the first
        // character is kept even when it alone is wider.
        if (!out.empty() && width + w > columns) break;
        out += character;
        width += w;
        --count;
    }
    return out;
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

std::vector<std::string> lead_in_name_then_figures(std::string_view lead_in, std::string_view name,
                                                   std::string_view figures) {
    std::string row(lead_in);
    row += name;
    // When the lead-in and the name fit together, they wrap as one name; otherwise the lead-in,
    // without its trailing spaces, prints alone.
    if (display_width(row) <= kLineColumns) return name_then_figures(row, figures);
    std::vector<std::string> lines;
    std::string_view lead = lead_in;
    while (lead.ends_with(' ')) lead.remove_suffix(1);
    if (!lead.empty()) lines.emplace_back(lead);
    for (std::string& line : name_then_figures(name, figures)) lines.push_back(std::move(line));
    return lines;
}

std::vector<std::string> two_column_lines(std::string_view label, std::string_view value) {
    if (fits_one_line(label, value)) return {two_column_line(label, value)};
    return name_then_figures(label, value);
}

std::string dashes() { return std::string(kLineColumns, '-'); }

}  // namespace pomi
