#include "app/audit_texts.h"

#include <vector>

#include "core/src/text.h"
#include "printout/number_text.h"

namespace pomi {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool all_digits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!is_digit(c)) return false;
    return true;
}

// A run of digits written whole ("12000원"), not one already grouped ("12,000원").
std::string grouped_amounts(std::string_view text) {
    static constexpr std::string_view kWon = "원";
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!is_digit(text[i]) || (i > 0 && (is_digit(text[i - 1]) || text[i - 1] == ','))) {
            out += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && is_digit(text[end])) ++end;
        const std::string_view run = text.substr(i, end - i);
        const bool amount = text.substr(end).starts_with(kWon) && run.size() <= 18 && run[0] != '0';
        out += amount ? money_text(std::stoll(std::string(run))) : std::string(run);
        i = end;
    }
    return out;
}

}  // namespace

std::string audit_value_text(std::string_view value) {
    std::vector<std::string> parts = split_text(value, " · ");
    for (std::string& part : parts) {
        // An empty discount list: of an exit ("할인[]") or of a saved fee policy ("할인 []").
        const bool empty_list = part == "할인[]" || part == "할인 []";
        part = empty_list ? std::string() : grouped_amounts(part);
    }
    return join_nonempty(parts, " · ");
}

std::string audit_change_text(std::string_view what, std::string_view before, std::string_view after) {
    const auto shown = [what](std::string_view value) {
        if (what == "전액 할인" && all_digits(value) && value.size() <= 18)
            return money_text(std::stoll(std::string(value))) + "원";
        return audit_value_text(value);
    };
    const std::string b = shown(before);
    const std::string a = shown(after);
    if (b.empty() && a.empty()) return "";
    if (b.empty()) return " · " + a;
    return " · " + b + " → " + (a.empty() ? std::string("없음") : a);
}

}  // namespace pomi
