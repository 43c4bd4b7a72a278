#include "app/script.h"

#include <cstdlib>
#include <limits>

namespace pomi {
namespace {

bool valid_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) { ++i; continue; }
        if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
        else return false;
        if (i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

}  // namespace

std::deque<std::string> split_script(std::string_view value) {
    std::deque<std::string> steps;
    std::size_t from = 0;
    while (true) {
        const std::size_t bar = value.find('|', from);
        if (bar == std::string_view::npos) {
            steps.emplace_back(value.substr(from));
            return steps;
        }
        steps.emplace_back(value.substr(from, bar - from));
        from = bar + 1;
    }
}

std::deque<std::string> script_from_environment() {
    const char* value = std::getenv("POMI_SCRIPT");
    if (value == nullptr || !valid_utf8(value)) return {};
    return split_script(value);
}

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
        if (n > std::numeric_limits<std::uint32_t>::max()) return 10;
    }
    return n == 0 ? 6 : static_cast<std::uint32_t>(n);
}

bool is_safe_shot_name(std::string_view name) {
    if (name == "." || name == "..") return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<std::string> take_due_step(ScriptState& script) {
    if (script.steps.empty()) return std::nullopt;
    if (script.wait != 0 || script.pending_shot) {
        if (script.wait != 0) --script.wait;
        return std::nullopt;
    }
    std::string step = std::move(script.steps.front());
    script.steps.pop_front();
    return step;
}

void finish_step(ScriptState& script) {
    if (script.wait == 0) script.wait = 6;
}

}  // namespace pomi
