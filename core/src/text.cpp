/*
 * UTF-8 helpers built on next_code_point. trim, char_count and char_slice walk the text one code
 * point at a time, so their cuts land on character boundaries. The digit readers, splitting,
 * joining and Korean particle choice work on bytes or whole code points. A malformed byte decodes
 * as U+FFFD and advances one byte, so every walking loop moves forward.
 */
#include "core/src/text.h"

#include <charconv>

namespace pomi {

// Precondition: pos < s.size(). The top bits of the lead byte give the sequence length.
char32_t next_code_point(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = byte(pos);
    if (c < 0x80) {
        ++pos;
        return c;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; min = 0x10000; }
    else { ++pos; return 0xFFFD; }
    // A sequence cut short by the end of the text, or a continuation byte without its 10 prefix,
    // yields U+FFFD after one byte, so the next byte is decoded afresh.
    if (pos + len > s.size()) { ++pos; return 0xFFFD; }
    for (int i = 1; i < len; ++i) {
        const unsigned char cc = byte(pos + i);
        if ((cc & 0xC0) != 0x80) { ++pos; return 0xFFFD; }
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes below min 0x80), values beyond U+10FFFF and surrogate
    // halves.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++pos; return 0xFFFD; }
    pos += len;
    return cp;
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool is_unicode_space(char32_t cp) {
    switch (cp) {
        case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
        case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029:
        case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            return cp >= 0x2000 && cp <= 0x200A;
    }
}

std::string trim(std::string_view text) {
    std::size_t start = 0;
    std::size_t pos = 0;
    // Skip leading spaces.
    while (pos < text.size()) {
        std::size_t next = pos;
        if (!is_unicode_space(next_code_point(text, next))) break;
        pos = next;
    }
    start = pos;
    // end stays at the byte just after the last non-space code point. Example: "  가 " gives start
    // 2 and end 5, so the result is "가".
    std::size_t end = start;
    while (pos < text.size()) {
        const char32_t cp = next_code_point(text, pos);
        if (!is_unicode_space(cp)) end = pos;
    }
    return std::string(text.substr(start, end - start));
}

std::size_t char_count(std::string_view text) {
    std::size_t n = 0;
    // n counts each decode step, so a malformed byte counts as one character.
    for (std::size_t pos = 0; pos < text.size(); ++n) next_code_point(text, pos);
    return n;
}

std::string char_slice(std::string_view text, std::size_t from, std::size_t to) {
    std::size_t pos = 0;
    std::size_t index = 0;
    std::size_t begin = text.size();
    while (pos < text.size() && index < to) {
        if (index == from) begin = pos;
        next_code_point(text, pos);
        ++index;
    }
    // Example: "가나다" with from 1, to 2: begin becomes byte 3 and pos stops at 6, giving "나". If
    // the text ends before from, or from ≥ to, index never passes from and the result is empty.
    if (from >= index) return {};
    return std::string(text.substr(begin, pos - begin));
}

std::string first_chars(std::string_view text, std::size_t count) {
    return char_slice(text, 0, count);
}

std::string ascii_digits(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

int digits_value(std::string_view digits, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) value = value * 10 + (digits[i] - '0');
    return value;
}

bool read_fixed_digits(std::string_view text, std::size_t from, std::size_t n, int& out) {
    // On a non-digit, false comes back with out holding the digits read so far.
    out = 0;
    for (std::size_t i = from; i < from + n; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

std::optional<std::int64_t> parse_int64_strict(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::size_t i = 0;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        i = 1;
    }
    if (i == text.size()) return std::nullopt;
    for (std::size_t j = i; j < text.size(); ++j)
        if (text[j] < '0' || text[j] > '9') return std::nullopt;
    // The sign is rebuilt because from_chars takes '-' but not '+'. A value beyond 64 bits makes
    // from_chars fail, giving nothing. Examples: "+5" is 5, while "-" and "" are nothing.
    std::string digits = negative ? "-" : "";
    digits.append(text.substr(i));
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
    return value;
}

namespace {

// Whether the last character ends in a consonant when read aloud; none when
// that cannot be told from the character alone.
std::optional<bool> ends_in_consonant(std::string_view word) {
    char32_t last = 0;
    for (std::size_t pos = 0; pos < word.size();) last = next_code_point(word, pos);
    // Hangul syllables are numbered in groups of 28 finals; final index 0 means no final
    // consonant.
    if (last >= 0xAC00 && last <= 0xD7A3) return (last - 0xAC00) % 28 != 0;
    // 영 일 이 삼 사 오 육 칠 팔 구
    if (last >= U'0' && last <= U'9') return std::string_view("1101001110")[last - U'0'] == '1';
    return std::nullopt;
}

}  // namespace

std::string with_particle(std::string_view word, Particle particle) {
    static constexpr std::string_view kAfterConsonant[] = {"을", "이", "은"};
    static constexpr std::string_view kAfterVowel[] = {"를", "가", "는"};
    // The enum order Object, Subject, Topic indexes both form tables.
    const auto index = static_cast<std::size_t>(particle);
    std::string out(word);
    const std::optional<bool> consonant = ends_in_consonant(word);
    if (!consonant) {
        out += kAfterConsonant[index];
        out += "(";
        out += kAfterVowel[index];
        out += ")";
    } else {
        out += *consonant ? kAfterConsonant[index] : kAfterVowel[index];
    }
    return out;
}

namespace {

template <typename Parts>
std::string join_parts(const Parts& parts, std::string_view separator) {
    std::string out;
    for (std::string_view part : parts) {
        // Empty parts are skipped before the separator is added, so no doubled or leading
        // separators appear.
        if (part.empty()) continue;
        if (!out.empty()) out += separator;
        out += part;
    }
    return out;
}

}  // namespace

std::string join_nonempty(std::initializer_list<std::string_view> parts, std::string_view separator) {
    return join_parts(parts, separator);
}

std::string join_nonempty(const std::vector<std::string>& parts, std::string_view separator) {
    return join_parts(parts, separator);
}

std::vector<std::string> split_text(std::string_view text, std::string_view separator) {
    std::vector<std::string> out;
    // An empty separator would match everywhere, so the text comes back whole.
    if (separator.empty()) return {std::string(text)};
    for (;;) {
        const std::size_t at = text.find(separator);
        // Example: "a,,b," with "," gives "a", "", "b", "". The last find returns npos and substr
        // takes the rest.
        out.emplace_back(text.substr(0, at));
        if (at == std::string_view::npos) return out;
        text.remove_prefix(at + separator.size());
    }
}

}  // namespace pomi
