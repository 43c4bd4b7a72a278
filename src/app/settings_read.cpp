/*
 * Turns stored setting texts and the POMI_SCRIPT environment variable into working values, each
 * with its default on bad input. The script value is checked as UTF-8 as a whole before it is cut
 * into steps.
 */
#include "app/settings_read.h"

#include "platform/command_line.h"
#include "printout/printer_target.h"

#include <cstdlib>

#include "core/src/text.h"

namespace pomi {

namespace {

// Walks the text one lead byte at a time, decoding each multi-byte sequence to its code point so
// that overlong forms, surrogates and values past U+10FFFF are refused.
bool valid_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            return false;
        }
        // The sequence needs `extra` bytes after the lead; if the last of them would lie at or
        // past the end, the truncated tail is refused.
        if (i + extra >= text.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // kMin holds the smallest code point each length may carry: C0 80 decodes to 0, below
        // 0x80, and is refused as overlong.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace

std::uint32_t parse_baud(std::string_view text) { return baud_from_text(text).value_or(9600); }

std::int64_t parse_keep_days(std::string_view text) {
    return parse_int64_strict(text).value_or(365);
}

int theme_index_from_code(std::string_view code) {
    if (code == "A") return 2;
    if (code == "C") return 1;
    return 0;
}

const char* theme_code(int index) {
    switch (index) {
        case 1: return "C";
        case 2: return "A";
        default: return "B";
    }
}

bool print_ticket_on(std::string_view text) { return text == "1"; }

std::optional<std::vector<std::string>> split_script(std::string_view value) {
    if (!valid_utf8(value)) return std::nullopt;
    std::vector<std::string> steps;
    std::size_t start = 0;
    while (true) {
        // Each '|' ends a step, so "a||b" gives "a", "" and "b", and an empty value gives one
        // empty step.
        const std::size_t bar = value.find('|', start);
        if (bar == std::string_view::npos) {
            steps.emplace_back(value.substr(start));
            return steps;
        }
        steps.emplace_back(value.substr(start, bar - start));
        start = bar + 1;
    }
}

std::vector<std::string> script_steps_from_environment() {
    const std::optional<std::string> value = platform::environment_text("POMI_SCRIPT");
    if (!value) return {};
    return split_script(*value).value_or(std::vector<std::string>{});
}

}  // namespace pomi
