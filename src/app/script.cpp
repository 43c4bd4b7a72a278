/*
 * Reads the test script's step text: a step is split at its first colon, and the wait, pause and
 * shot arguments become checked values with fallbacks.
 */
#include "app/script.h"

#include <algorithm>
#include <limits>

namespace pomi {

ScriptStep parse_step(std::string_view step) {
    const std::size_t colon = step.find(':');
    if (colon == std::string_view::npos) return {step, {}};
    return {step.substr(0, colon), step.substr(colon + 1)};
}

std::uint32_t wait_frames(std::string_view argument) {
    std::string_view digits = argument;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty()) return 10;
    std::uint64_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 10;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
        // Checking after each digit stops once n passes the 32-bit range, so it never nears uint64
        // overflow; "+25" gives 25 and "+" alone gives 10.
        if (n > std::numeric_limits<std::uint32_t>::max()) return 10;
    }
    return n == 0 ? 6 : static_cast<std::uint32_t>(n);
}

std::int64_t pause_millis(std::string_view argument) {
    // At most five digits are accepted, so n stays at or below 99999 before the 60000 cap; "70000"
    // yields 60000.
    if (argument.empty() || argument.size() > 5) return 500;
    std::int64_t n = 0;
    for (char c : argument) {
        if (c < '0' || c > '9') return 500;
        n = n * 10 + (c - '0');
    }
    return std::min<std::int64_t>(n, 60000);
}

bool is_safe_shot_name(std::string_view name) {
    if (name == "." || name == "..") return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace pomi
