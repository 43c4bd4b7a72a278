/*
 * Formats signed amounts and minute counts as text. Each function works on the unsigned magnitude,
 * so the most negative value still converts, and writes the sign in front itself.
 * minutes_after_name builds on duration_text to decide whether a discount name already states its
 * minutes.
 */
#include "printout/number_text.h"

#include <string>

namespace pomi {

namespace {

// Magnitude of a signed value, also of the most negative one.
std::uint64_t magnitude(std::int64_t value) {
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

}  // namespace

std::string money_text(std::int64_t amount) {
    const std::string digits = std::to_string(magnitude(amount));
    std::string out = amount < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits after it. For
        // "1234567" that is before '2' (6 after) and before '5' (3 after), giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string duration_text(std::int64_t minutes) {
    const std::uint64_t m = magnitude(minutes);
    const std::string sign = minutes < 0 ? "-" : "";
    const std::uint64_t h = m / 60;
    const std::uint64_t r = m % 60;
    // For example, 45 gives "45분", 120 gives h=2, r=0 and so "2시간", and 90 gives h=1, r=30 and so
    // "1시간 30분".
    if (m < 60) return sign + std::to_string(m) + "분";
    if (r == 0) return sign + std::to_string(h) + "시간";
    return sign + std::to_string(h) + "시간 " + std::to_string(r) + "분";
}

std::string minutes_after_name(std::string_view name, std::int64_t minutes) {
    const std::string duration = duration_text(minutes);
    if (name.ends_with(duration)) {
        // "할인권 1시간" already says 60 minutes; "할인권 11시간" does not.
        const std::size_t before = name.size() - duration.size();
        // The ending counts as the duration only when it is the whole name or the byte before it
        // is not an ASCII digit.
        if (before == 0 || name[before - 1] < '0' || name[before - 1] > '9') return "";
    }
    return " " + duration;
}

}  // namespace pomi
