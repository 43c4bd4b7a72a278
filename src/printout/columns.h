#pragma once
// Column rules of the 42-column receipt line, counted as the printer prints.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pomi {

// Columns of one line at normal character size.
inline constexpr std::size_t kLineColumns = 42;

// Columns a text takes on paper (`printed_columns`): a character EUC-KR writes in
// two bytes takes two, one written as a numeric reference as many as the reference.
std::size_t display_width(std::string_view text);

// The text followed by spaces up to `n` columns; unchanged when already `n` or wider.
std::string pad_right(std::string_view text, std::size_t n);

// Spaces up to `n` columns followed by the text; unchanged when already `n` or wider.
std::string pad_left(std::string_view text, std::size_t n);

// The label on the left and the value ending at column 42; neither is cut here, so a
// label and value wider together than the line follow each other with one space
// between them. Layouts use `two_column_lines`, which never lets that happen.
std::string two_column_line(std::string_view label, std::string_view value);

// Whether a label and a value fit on one line with a space between them (an empty
// label or value needs no space).
bool fits_one_line(std::string_view label, std::string_view value);

// The text whole, broken between characters into lines of at most 42 columns,
// never inside a number (a run of digits, with "," or "." between digits) unless
// the number alone is wider than a line; nothing for an empty text.
std::vector<std::string> wrap_columns(std::string_view text);

// The text whole on lines of at most 42 columns, broken at spaces (the spaces
// where a line breaks are left out); a word wider than a line is broken by
// `wrap_columns`. Nothing for an empty text.
std::vector<std::string> wrap_words(std::string_view text);

// The first characters of a text, at most `count` of them and within `columns`
// columns; the first character even when it alone is wider.
std::string leading_chars_within(std::string_view text, std::size_t count, std::size_t columns);

// The text whole on lines of at most 42 columns, each ending at column 42.
std::vector<std::string> right_aligned_lines(std::string_view text);

// A name whole on lines of its own, then the figures that go with it ending at
// column 42: how a row too narrow for its name prints.
std::vector<std::string> name_then_figures(std::string_view name, std::string_view figures);

// A row of a lead-in, a name and figures too wide for one line: the lead-in and the
// name on one line when they fit, else the lead-in on a line of its own and the
// name whole on the next; then the figures ending at column 42.
std::vector<std::string> lead_in_name_then_figures(std::string_view lead_in, std::string_view name,
                                                   std::string_view figures);

// `two_column_line` when label and value fit on one line; otherwise the label whole
// on lines of its own and the value on the next, ending at column 42. No line is
// wider than 42 columns and nothing is cut.
std::vector<std::string> two_column_lines(std::string_view label, std::string_view value);

// A rule of 42 "-".
std::string dashes();

}  // namespace pomi
