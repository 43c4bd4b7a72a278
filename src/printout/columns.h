#pragma once
// Column rules of the 42-column receipt line.
#include <cstddef>
#include <string>
#include <string_view>

namespace pomi {

// Columns of one line at normal character size.
inline constexpr std::size_t kLineColumns = 42;

// Columns a text takes on paper: one per code point below U+1100, two from U+1100 upwards.
std::size_t display_width(std::string_view text);

// The text followed by spaces up to `n` columns; unchanged when already `n` or wider.
std::string pad_right(std::string_view text, std::size_t n);

// Spaces up to `n` columns followed by the text; unchanged when already `n` or wider.
std::string pad_left(std::string_view text, std::size_t n);

// The label on the left and the value ending at column 42; neither is cut here, so a
// label and value wider together than the line follow each other with one space
// between them. Layouts that print a name cut it first (`fit_columns`).
std::string two_column_line(std::string_view label, std::string_view value);

// The text cut on a character boundary to at most `n` columns; unchanged when it fits.
std::string fit_columns(std::string_view text, std::size_t n);

// The columns left for a name on a line that also holds `taken` columns and one
// space: 42 - taken - 1, or 0 when nothing is left.
std::size_t columns_left(std::size_t taken);

// `two_column_line` with a name as the value, cut so that the line keeps 42 columns.
std::string name_value_line(std::string_view label, std::string_view name);

// `two_column_line` whose label is `prefix`, a name and `suffix`: the name is cut so
// that the value (an amount, a time) keeps its place at the end of the line.
std::string name_label_line(std::string_view prefix, std::string_view name, std::string_view suffix,
                            std::string_view value);

// A rule of 42 "-".
std::string dashes();

}  // namespace pomi
