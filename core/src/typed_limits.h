#pragma once
// The bounds of what a person may type: amounts, minutes and texts are
// refused where they are typed, and again by the handlers that save them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pomi {

inline constexpr std::int64_t kMaxTypedWon = 10'000'000;     // an amount or a fee, in won
inline constexpr std::int64_t kMaxTypedMinutes = 100'000;    // discount minutes and fee-rule minutes
inline constexpr std::size_t kMaxPlateChars = 20;            // a full plate
inline constexpr std::size_t kMaxNameChars = 20;             // a store, discount kind or location name
inline constexpr std::size_t kMaxShortNameChars = 10;        // a location's short name
inline constexpr std::size_t kMaxReasonChars = 100;          // a reason, typed or kept in a list

// Whether a text field leaves `cp` out: a character outside the Basic
// Multilingual Plane (an emoji, say), which the fields turn into U+FFFD;
// U+FFFD itself (what such a character, or a broken byte, became); or an
// invisible control the fonts do not draw (C1 controls, bidirectional
// controls such as U+202E, line and paragraph separators, and the other
// format characters without a glyph), which would show as "?" on screen and
// reorder or break the line in a CSV viewer.
bool is_unkept_code_point(char32_t cp);

// The first character of `utf8` that a text field cannot keep.
std::optional<char32_t> unkept_character(std::string_view utf8);

// "U+1F697": how a refusal names a character the screen cannot draw.
std::string code_point_name(char32_t cp);

// "U+1F697 글자(이모지 등)", "U+202E 글자(보이지 않는 제어 문자)": how a
// refusal names such a character.
std::string unkept_character_name(char32_t cp);

// The refusal of a typed text, "{what}: …", or nothing when it may be kept:
// a character the program cannot keep, then a length above `max_chars`.
std::optional<std::string> typed_text_problem(std::string_view what, std::string_view text, std::size_t max_chars);

// The refusal of a typed amount (0 to `kMaxTypedWon`) or minutes (0 to
// `kMaxTypedMinutes`), "{what}: …", or nothing. Below zero is the caller's rule.
std::optional<std::string> typed_won_problem(std::string_view what, std::int64_t won);
std::optional<std::string> typed_minutes_problem(std::string_view what, std::int64_t minutes);

}  // namespace pomi
