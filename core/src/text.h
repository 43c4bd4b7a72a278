#pragma once
// UTF-8 text helpers shared by every layer.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pomi {

// Removes Unicode white space (ASCII blanks, NBSP, ideographic space, ...) at both ends.
std::string trim(std::string_view text);

// Number of Unicode code points; a malformed byte counts as one.
std::size_t char_count(std::string_view text);

// The first `count` code points, cut on a character boundary.
std::string first_chars(std::string_view text, std::size_t count);

// Code points `from` (0-based) up to but not including `to`, on character boundaries.
std::string char_slice(std::string_view text, std::size_t from, std::size_t to);

// Decodes one code point at `pos`, advancing it; malformed input gives U+FFFD and advances one byte.
char32_t next_code_point(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of one code point.
void append_utf8(std::string& out, char32_t cp);

// Whether `cp` is Unicode white space.
bool is_unicode_space(char32_t cp);

// Keeps only the ASCII digits 0-9.
std::string ascii_digits(std::string_view text);

// The number spelt by the `count` characters from `from`, which the caller has
// checked are ASCII digits (and that the text is long enough).
int digits_value(std::string_view digits, std::size_t from, std::size_t count);

// Reads `n` ASCII digits starting at `from` into `out`; false on any other character.
// The caller makes sure the text is long enough.
bool read_fixed_digits(std::string_view text, std::size_t from, std::size_t n, int& out);

// Strict integer: optional sign then ASCII digits only, no blanks, fits in 64 bits.
std::optional<std::int64_t> parse_int64_strict(std::string_view text);

}  // namespace pomi
