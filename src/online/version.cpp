/*
 * Turns dotted version texts into lists of numbers and orders them. version_is_newer asks whether
 * b's list sorts before a's, so 1.10 is newer than 1.9 (10 > 9), and 1.2.1 is newer than 1.2.
 */
#include "online/version.h"

#include <algorithm>
#include <string>

#include "core/src/text.h"

namespace pomi {
namespace {

std::uint64_t read_piece(std::string_view raw) {
    const std::string trimmed = trim(raw);
    std::string_view piece = trimmed;
    if (piece.starts_with('+')) piece.remove_prefix(1);
    if (piece.empty()) return 0;
    std::uint64_t value = 0;
    for (char c : piece) {
        if (c < '0' || c > '9') return 0;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Stops before value * 10 + digit would pass UINT64_MAX, and such a piece reads as 0.
        if (value > (UINT64_MAX - digit) / 10) return 0;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

std::vector<std::uint64_t> parse_version(std::string_view text) {
    std::vector<std::uint64_t> parts;
    for (;;) {
        const std::size_t dot = text.find('.');
        // substr with npos takes the rest, so a text without a dot gives one part, "" gives {0}
        // and "1." gives {1, 0}.
        parts.push_back(read_piece(text.substr(0, dot)));
        if (dot == std::string_view::npos) return parts;
        text.remove_prefix(dot + 1);
    }
}

bool version_is_newer(std::string_view a, std::string_view b) {
    const std::vector<std::uint64_t> left = parse_version(a);
    const std::vector<std::uint64_t> right = parse_version(b);
    return std::lexicographical_compare(right.begin(), right.end(), left.begin(), left.end());
}

}  // namespace pomi
