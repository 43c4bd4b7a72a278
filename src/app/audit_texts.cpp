#include "app/audit_texts.h"

#include <optional>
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

// A piece of the form a writer gives its value: fixed text, a number (an amount
// or a count) or a text of its own (a name, a day, a list).
struct Piece {
    enum Kind { Fixed, Amount, Count, Free } kind;
    std::string_view text = {};
};

using Form = std::vector<Piece>;

// The forms whose numbers include amounts, as the store writes them. A name comes
// first and may hold anything, " · " and "5000원" too, so only the pieces in these
// places are grouped.
const std::vector<Form>& forms_with_amounts(AuditKind kind) {
    using enum Piece::Kind;
    // "패션 · 90분 · 12000원 → 8000원 · 할인[…]", and older rows without the list.
    static const std::vector<Form> kExit = {
        {{Free}, {Fixed, " · "}, {Count}, {Fixed, "분 · "}, {Amount}, {Fixed, "원 → "}, {Amount},
         {Fixed, "원 · 할인["}, {Free}, {Fixed, "]"}},
        {{Free}, {Fixed, " · "}, {Count}, {Fixed, "분 · "}, {Amount}, {Fixed, "원 → "}, {Amount}, {Fixed, "원"}},
        // A settled car before it is settled again or sent back: "패션 · 12000원", "출차 · 12000원".
        {{Free}, {Fixed, " · "}, {Amount}, {Fixed, "원"}},
    };
    // "2026-12-14 1판 · 받은 돈 120000원 · 보안실 인계 0대"
    static const std::vector<Form> kClosing = {
        {{Free}, {Fixed, " · 받은 돈 "}, {Amount}, {Fixed, "원 · 보안실 인계 "}, {Count}, {Fixed, "대"}},
    };
    // "{name} 기본 30분 2000원 · 10분마다 1000원 · 유예 0분 · 무료 0분 · 기본 안 깎음 끔 · 할인 […]"
    static const std::vector<Form> kFeePolicy = {
        {{Free}, {Fixed, " 기본 "}, {Count}, {Fixed, "분 "}, {Amount}, {Fixed, "원 · "}, {Count}, {Fixed, "분마다 "},
         {Amount}, {Fixed, "원 · 유예 "}, {Count}, {Fixed, "분 · 무료 "}, {Count}, {Fixed, "분 · 기본 안 깎음 "},
         {Free}, {Fixed, " · 할인 ["}, {Free}, {Fixed, "]"}},
        // Rows of earlier versions, without the grace and free minutes.
        {{Free}, {Fixed, " 기본 "}, {Count}, {Fixed, "분 "}, {Amount}, {Fixed, "원 · "}, {Count}, {Fixed, "분마다 "},
         {Amount}, {Fixed, "원 · 기본 안 깎음 "}, {Free}, {Fixed, " · 할인 ["}, {Free}, {Fixed, "]"}},
    };
    static const std::vector<Form> kNone;
    switch (kind) {
        case AuditKind::Exit:
        case AuditKind::Resettle:
        case AuditKind::ClosingCorrection:
        case AuditKind::ExitUndone:
        case AuditKind::VoidUndone: return kExit;
        case AuditKind::DayClosed:
        case AuditKind::DayClosedAgain: return kClosing;
        case AuditKind::FeePolicySaved: return kFeePolicy;
        case AuditKind::Entry:
        case AuditKind::FullDiscount:
        case AuditKind::ReceiptReprinted:
        case AuditKind::Other: break;
    }
    return kNone;
}

// The value's pieces matched against `form` from `piece` on, each free text as
// short as lets the rest match; the texts of the pieces in `matched`.
bool match_from(const Form& form, std::size_t piece, std::string_view value,
                std::vector<std::string_view>& matched) {
    if (piece == form.size()) return value.empty();
    const Piece& p = form[piece];
    const auto take = [&](std::size_t n) {
        matched.push_back(value.substr(0, n));
        if (match_from(form, piece + 1, value.substr(n), matched)) return true;
        matched.pop_back();
        return false;
    };
    switch (p.kind) {
        case Piece::Fixed: return value.starts_with(p.text) && take(p.text.size());
        case Piece::Amount:
        case Piece::Count: {
            std::size_t n = 0;
            while (n < value.size() && is_digit(value[n])) ++n;
            return n > 0 && take(n);
        }
        case Piece::Free:
            for (std::size_t n = 0; n <= value.size(); ++n)
                if (take(n)) return true;
            return false;
    }
    return false;
}

// An amount with commas; digits too many for a whole won, or with a leading zero, as written.
std::string grouped_amount(std::string_view digits) {
    if (digits.size() > 18 || (digits.size() > 1 && digits[0] == '0')) return std::string(digits);
    return money_text(std::stoll(std::string(digits)));
}

// A discount list left empty, of an exit ("할인[]") or of a saved fee policy ("할인 []").
bool is_empty_list(std::string_view part) { return part == "할인[]" || part == "할인 []"; }

// The value in one of `forms` with its amounts grouped; nothing when no form fits.
std::optional<std::string> shown_in_form(std::string_view value, const std::vector<Form>& forms) {
    for (const Form& form : forms) {
        std::vector<std::string_view> matched;
        if (!match_from(form, 0, value, matched)) continue;
        std::string out;
        for (std::size_t i = 0; i < form.size(); ++i)
            out += form[i].kind == Piece::Amount ? grouped_amount(matched[i]) : std::string(matched[i]);
        for (std::string_view list : {std::string_view(" · 할인[]"), std::string_view(" · 할인 []")})
            if (out.ends_with(list)) out.resize(out.size() - list.size());
        return out;
    }
    return std::nullopt;
}

// One stored value as a person reads it: "패션 · 90분 · 12,000원 → 8,000원" from
// "패션 · 90분 · 12000원 → 8000원 · 할인[]", "1234 · 패션 · 2026-12-14 10:09:00"
// from "1234 · 패션 ·  · 2026-12-14 10:09:00". Only the places where the row's
// writer puts amounts are grouped; any other digits stay as written.
std::string audit_value_text(std::string_view value, AuditKind kind) {
    if (std::optional<std::string> shown = shown_in_form(value, forms_with_amounts(kind))) return *shown;
    std::vector<std::string> parts = split_text(value, " · ");
    for (std::string& part : parts)
        if (is_empty_list(part)) part.clear();
    return join_nonempty(parts, " · ");
}

}  // namespace

std::string audit_change_text(AuditKind kind, std::string_view before, std::string_view after) {
    const auto shown = [kind](std::string_view value) {
        if (kind == AuditKind::FullDiscount && all_digits(value)) return grouped_amount(value) + "원";
        return audit_value_text(value, kind);
    };
    const std::string b = shown(before);
    const std::string a = shown(after);
    if (b.empty() && a.empty()) return "";
    if (b.empty()) return " · " + a;
    return " · " + b + " → " + (a.empty() ? std::string("없음") : a);
}

}  // namespace pomi
