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

// Where the values of a row carry amounts, as the store writes them.
enum class Amounts {
    None,        // names, times, settings: every digit as written
    AfterName,   // the first part names something (a store, a state, a day); amounts follow:
                 // "패션 · 12000원", "패션 · 90분 · 12000원 → 8000원 · 할인[…]",
                 // "2026-12-14 1판 · 받은 돈 120000원 · 보안실 인계 0대"
    FeePolicy,   // "{name} 기본 30분 2000원 · 10분마다 1000원 · … · 할인 […]"
};

Amounts amounts_of(std::string_view what) {
    static constexpr std::string_view kAfterName[] = {"출차",    "다시 정산", "마감 보정",     "출차 취소",
                                                      "입차 취소 되돌리기", "영업 마감", "마감 다시 확정"};
    for (std::string_view w : kAfterName)
        if (what == w) return Amounts::AfterName;
    return what == "요금 정책 저장" ? Amounts::FeePolicy : Amounts::None;
}

// A word that is an amount written whole ("12000원") with commas; any other word as it is.
std::string grouped_word(std::string_view word) {
    static constexpr std::string_view kWon = "원";
    if (!word.ends_with(kWon)) return std::string(word);
    const std::string_view digits = word.substr(0, word.size() - kWon.size());
    if (!all_digits(digits) || digits.size() > 18 || digits[0] == '0') return std::string(word);
    return money_text(std::stoll(std::string(digits))) + std::string(kWon);
}

// Each space-separated word of `part` through `grouped_word`.
std::string grouped_words(std::string_view part) {
    std::vector<std::string> words = split_text(part, " ");
    for (std::string& word : words) word = grouped_word(word);
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) out += (i > 0 ? " " : "") + words[i];
    return out;
}

// A discount list, "할인[…]" of an exit or "할인 […]" of a fee policy: names only.
bool is_discount_list(std::string_view part) { return part.starts_with("할인[") || part.starts_with("할인 ["); }

// The part at `index` of a value with its amounts grouped.
std::string shown_part(std::string_view part, std::size_t index, Amounts amounts) {
    if (amounts == Amounts::None || is_discount_list(part)) return std::string(part);
    if (index > 0) return grouped_words(part);
    if (amounts == Amounts::AfterName) return std::string(part);
    // The fee policy's first part: the name, then " 기본 {}분 {}원"; only its last word is an amount.
    const std::size_t last = part.rfind(' ');
    if (last == std::string_view::npos) return std::string(part);
    return std::string(part.substr(0, last + 1)) + grouped_word(part.substr(last + 1));
}

// One stored value as a person reads it: "패션 · 90분 · 12,000원 → 8,000원" from
// "패션 · 90분 · 12000원 → 8000원 · 할인[]", "1234 · 패션 · 2026-12-14 10:09:00"
// from "1234 · 패션 ·  · 2026-12-14 10:09:00".
std::string audit_value_text(std::string_view value, Amounts amounts) {
    std::vector<std::string> parts = split_text(value, " · ");
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // An empty discount list: of an exit ("할인[]") or of a saved fee policy ("할인 []").
        const bool empty_list = parts[i] == "할인[]" || parts[i] == "할인 []";
        parts[i] = empty_list ? std::string() : shown_part(parts[i], i, amounts);
    }
    return join_nonempty(parts, " · ");
}

}  // namespace

std::string audit_change_text(std::string_view what, std::string_view before, std::string_view after) {
    const Amounts amounts = amounts_of(what);
    const auto shown = [what, amounts](std::string_view value) {
        if (what == "전액 할인" && all_digits(value) && value.size() <= 18)
            return money_text(std::stoll(std::string(value))) + "원";
        return audit_value_text(value, amounts);
    };
    const std::string b = shown(before);
    const std::string a = shown(after);
    if (b.empty() && a.empty()) return "";
    if (b.empty()) return " · " + a;
    return " · " + b + " → " + (a.empty() ? std::string("없음") : a);
}

}  // namespace pomi
