#pragma once
// Texts that come from outside the program (a server's answer, a file path,
// a store name, an error of SQLite or the system) can be any length; drawn
// whole, a long one would overflow the toolkit's vertex buffer and end the
// program. Every toast and drawn text passes through `bounded_text`.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace pomi {

// The most characters of one line or one message.
inline constexpr std::size_t kBoundedTextChars = 300;
// The most characters of a text that wraps onto further lines.
inline constexpr std::size_t kBoundedParagraphChars = 2000;

// The text itself when it has at most `max_chars` characters; otherwise its
// first characters, cut on a character boundary, and "…", `max_chars` in all.
std::string bounded_text(std::string_view text, std::size_t max_chars = kBoundedTextChars);

// The text when `width` of it is at most `room`; otherwise its longest start
// that fits with "…" after it (only "…" when no character does). `width`
// measures a text as it will be drawn.
std::string fit_with_ellipsis(std::string_view text, float room, const std::function<float(std::string_view)>& width);

// Whether `bounded_text` would change the text.
bool exceeds_bound(std::string_view text, std::size_t max_chars = kBoundedTextChars);

// The text itself when it has at most `max_lines` lines (split at "\n");
// otherwise its first `max_lines` lines, the last of them ending in "…". A
// text of short lines passes the character bound with more lines than fit.
std::string bounded_lines(std::string_view text, std::size_t max_lines);

}  // namespace pomi
