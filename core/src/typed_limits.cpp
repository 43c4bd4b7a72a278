/*
 * Checks typed values against the header's bounds. A text is scanned code point by code point for
 * the first character a field cannot keep, and only then counted against its length limit. Amounts
 * and minutes are compared with their caps. Each refusal is a Korean sentence prefixed by the
 * field's name, with numbers grouped by thousands.
 */
#include "core/src/typed_limits.h"

#include <cstdio>

#include "core/src/text.h"

namespace pomi {
namespace {

// 10000000 as "10,000,000".
std::string grouped(std::int64_t n) {
    const std::string digits = std::to_string(n);
    // The sign is set apart so that comma places are counted over digits only.
    const std::size_t sign = digits.starts_with('-') ? 1 : 0;
    std::string out = digits.substr(0, sign);
    for (std::size_t i = sign; i < digits.size(); ++i) {
        // A comma goes before each digit, except the first, whose count of digits from there to
        // the end is a multiple of three. For "-1234567" (sign 1), commas fall before '2' and '5',
        // giving "-1,234,567".
        if (i > sign && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// Invisible controls of the Basic Multilingual Plane that Pretendard has no
// glyph for. The zero-width space and joiners, the word joiner, the soft
// hyphen and U+FEFF have (empty) glyphs and are kept.
struct Range {
    char32_t first;
    char32_t last;
};
// The ranges are inclusive on both ends and are searched one by one, so their order does not
// matter.
constexpr Range kInvisibleControls[] = {
    {0x0080, 0x009F},  // C1 controls
    {0x0600, 0x0605}, {0x061C, 0x061C}, {0x06DD, 0x06DD}, {0x070F, 0x070F},
    {0x0890, 0x0891}, {0x08E2, 0x08E2}, {0x180E, 0x180E},
    {0x200E, 0x200F},  // left-to-right and right-to-left marks
    {0x2028, 0x202E},  // line and paragraph separators, embeddings and overrides
    {0x2061, 0x206F},  // invisible operators, isolates, deprecated format controls
    {0xFFF9, 0xFFFB},  // interlinear annotation
};

bool is_invisible_control(char32_t cp) {
    for (const Range& r : kInvisibleControls)
        if (cp >= r.first && cp <= r.last) return true;
    return false;
}

}  // namespace

// Everything above U+FFFF is unkept before the table is consulted, so every character outside the
// Basic Multilingual Plane is refused.
bool is_unkept_code_point(char32_t cp) { return cp > 0xFFFF || cp == 0xFFFD || is_invisible_control(cp); }

std::optional<char32_t> unkept_character(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        // next_code_point advances `pos`. The loop stops at the first unkept character, so a
        // refusal names only that one.
        const char32_t cp = next_code_point(utf8, pos);
        if (is_unkept_code_point(cp)) return cp;
    }
    return std::nullopt;
}

std::string code_point_name(char32_t cp) {
    char buf[16];
    // %04X pads to at least four hex digits, and wider values print in full: 0x41 becomes "U+0041"
    // and 0x1F697 becomes "U+1F697".
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

std::string unkept_character_name(char32_t cp) {
    if (cp == 0xFFFD) return "깨진 글자(U+FFFD, 이모지 등이 바뀐 것)";
    if (is_invisible_control(cp)) return code_point_name(cp) + " 글자(보이지 않는 제어 문자)";
    return code_point_name(cp) + " 글자(이모지 등)";
}

std::optional<std::string> typed_text_problem(std::string_view what, std::string_view text, std::size_t max_chars) {
    // The character check runs first, so a text that has both problems is refused only for its
    // character.
    if (const std::optional<char32_t> cp = unkept_character(text)) {
        return std::string(what) + ": " + unkept_character_name(*cp) + "는 쓸 수 없어요 — 지우고 다시 적어 주세요";
    }
    const std::size_t count = char_count(text);
    if (count > max_chars)
        return std::string(what) + ": " + std::to_string(max_chars) + "자까지 쓸 수 있어요(지금 " +
               grouped(static_cast<std::int64_t>(count)) + "자)";
    return std::nullopt;
}

std::optional<std::string> typed_won_problem(std::string_view what, std::int64_t won) {
    if (won <= kMaxTypedWon) return std::nullopt;
    return std::string(what) + ": " + grouped(kMaxTypedWon) + "원까지 넣을 수 있어요";
}

std::optional<std::string> typed_minutes_problem(std::string_view what, std::int64_t minutes) {
    if (minutes <= kMaxTypedMinutes) return std::nullopt;
    return std::string(what) + ": " + grouped(kMaxTypedMinutes) + "분까지 넣을 수 있어요";
}

}  // namespace pomi
