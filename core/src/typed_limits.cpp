#include "core/src/typed_limits.h"

#include <cstdio>

#include "core/src/text.h"

namespace pomi {
namespace {

// 10000000 as "10,000,000".
std::string grouped(std::int64_t n) {
    const std::string digits = std::to_string(n);
    const std::size_t sign = digits.starts_with('-') ? 1 : 0;
    std::string out = digits.substr(0, sign);
    for (std::size_t i = sign; i < digits.size(); ++i) {
        if (i > sign && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

}  // namespace

std::optional<char32_t> unkept_character(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = next_code_point(utf8, pos);
        if (cp > 0xFFFF || cp == 0xFFFD) return cp;
    }
    return std::nullopt;
}

std::string code_point_name(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

std::string unkept_character_name(char32_t cp) {
    return cp == 0xFFFD ? std::string("깨진 글자(U+FFFD, 이모지 등이 바뀐 것)") : code_point_name(cp) + " 글자(이모지 등)";
}

std::optional<std::string> typed_text_problem(std::string_view what, std::string_view text, std::size_t max_chars) {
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
