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

// The label on the left and the value ending at column 42; neither is ever cut, so a
// label and value wider together than the line simply follow each other.
std::string two_column_line(std::string_view label, std::string_view value);

// A rule of 42 "-".
std::string dashes();

}  // namespace pomi
