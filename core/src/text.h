#pragma once
// UTF-8 text helpers shared by every layer.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Particles whose form follows the last syllable: 을/를, 이/가, 은/는.
enum class Particle { Object, Subject, Topic };

// The word followed by the particle's form for its last sound: "요약을", "내역을",
// "출차는", "정산은". A last Hangul syllable with a final consonant takes
// 을/이/은, one without 를/가/는; a last digit is read as its Korean numeral ("3" 삼
// takes 을, "2" 이 takes 를). Any other last character (a letter, a bracket) gives
// both forms, "을(를)".
std::string with_particle(std::string_view word, Particle particle);

// The parts that are not empty, joined by `separator`: "A · B" from "A", "", "B".
std::string join_nonempty(std::initializer_list<std::string_view> parts, std::string_view separator);
std::string join_nonempty(const std::vector<std::string>& parts, std::string_view separator);

// The pieces of `text` between the occurrences of `separator` (empty ones too).
std::vector<std::string> split_text(std::string_view text, std::string_view separator);

// Strict integer: optional sign then ASCII digits only, no blanks, fits in 64 bits.
std::optional<std::int64_t> parse_int64_strict(std::string_view text);

}  // namespace pomi
