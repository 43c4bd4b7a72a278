/*
 * Each press handler edits the dialog's discount list in place, puts any refusal in the dialog's
 * notice and clears the notice on success. Entries are matched by exact name. Full and Input kinds
 * erase their name before pushing, so each press leaves one entry of that name, while a Minutes
 * kind stacks sheets and its chip shows their count. The full-discount toggle and the reason
 * entries share the name prefix, so choosing a reason swaps out the earlier prefixed entry.
 */
#include "desk/exit_discounts.h"

#include <algorithm>

#include "core/src/text.h"
#include "core/src/typed_limits.h"

namespace pomi {
namespace {

void remove_named(std::vector<AppliedDiscount>& discounts, const std::string& name) {
    std::erase_if(discounts, [&](const AppliedDiscount& d) { return d.name == name; });
}

}  // namespace

// Counts rather than tests presence, so a Minutes kind pressed three times reads ×3 on its chip.
int applied_count(const std::vector<AppliedDiscount>& discounts, const std::string& name) {
    return static_cast<int>(
        std::count_if(discounts.begin(), discounts.end(), [&](const AppliedDiscount& d) { return d.name == name; }));
}

std::string discount_chip_label(const DiscountKind& kind, const std::vector<AppliedDiscount>& discounts) {
    const int count = applied_count(discounts, kind.name);
    switch (kind.mode) {
        case DiscountMode::Full: return kind.name + " (전액)";
        case DiscountMode::Input: return kind.name + (count > 0 ? " ✓" : " …분");
        case DiscountMode::Minutes: break;
    }
    // A Minutes kind falls through to here: with no sheet it shows the bare name, and with two
    // sheets the name plus ×2.
    return count > 0 ? kind.name + " ×" + std::to_string(count) : kind.name;
}

bool full_toggle_selected(const ExitDialog& dialog) {
    for (const AppliedDiscount& d : dialog.discounts)
        if (d.full && d.name.starts_with(kFullDiscountPrefix)) return true;
    return dialog.full_applied;
}

void press_full_kind(ExitDialog& dialog, const DiscountKind& kind) {
    remove_named(dialog.discounts, kind.name);
    dialog.discounts.push_back({kind.name, true, 0});
}

void press_minutes_kind(ExitDialog& dialog, const DiscountKind& kind, const FeePolicy& policy,
                        std::int64_t minutes) {
    std::vector<AppliedDiscount> more = dialog.discounts;
    more.push_back({kind.name, false, kind.minutes});
    // Both fees use the same policy and minutes, so they differ only by the extra sheet. Equal
    // fees mean the sheet takes nothing off, and the list stays as it was.
    const std::int64_t now_fee = compute_fee(policy, minutes, dialog.discounts).fee_after;
    const std::int64_t with_sheet = compute_fee(policy, minutes, more).fee_after;
    if (with_sheet == now_fee) {
        dialog.notice = kind.name + " — 더 깎을 것이 없어요(기본 요금만 남음)";
        return;
    }
    dialog.discounts = std::move(more);
    dialog.notice.clear();
}

void remove_sheet(ExitDialog& dialog, const std::string& name) {
    auto& list = dialog.discounts;
    // Searching from the back finds the newest sheet of that name. std::next(last).base() is the
    // forward iterator to that same element. With no match the list is left unchanged.
    auto last = std::find_if(list.rbegin(), list.rend(), [&](const AppliedDiscount& d) { return d.name == name; });
    if (last != list.rend()) list.erase(std::next(last).base());
}

void press_input_kind(ExitDialog& dialog, const DiscountKind& kind) {
    const std::optional<std::int64_t> typed = parse_int64_strict(trim(dialog.minutes_text));
    // Text that is not a whole number, zero and negative numbers all ask for the minutes and add
    // no entry.
    if (!typed || *typed <= 0) {
        dialog.notice = kind.name + " — 옆 '분' 칸에 확인증 시간을 적고 누르세요";
        return;
    }
    if (const std::optional<std::string> problem = typed_minutes_problem(kind.name, *typed)) {
        dialog.notice = *problem;
        return;
    }
    remove_named(dialog.discounts, kind.name);
    dialog.discounts.push_back({kind.name, false, *typed});
    dialog.notice.clear();
}

void press_quick_minutes(ExitDialog& dialog, int minutes) { dialog.minutes_text = std::to_string(minutes); }

void toggle_full_discount(ExitDialog& dialog) { dialog.full_applied = !dialog.full_applied; }

void choose_full_reason(ExitDialog& dialog, const std::string& reason) {
    dialog.full_reason = reason;
    // Every prefixed entry is dropped, so switching reasons leaves only the newest reason's entry.
    std::erase_if(dialog.discounts,
                  [](const AppliedDiscount& d) { return d.name.starts_with(kFullDiscountPrefix); });
    dialog.discounts.push_back({full_discount_entry_name(reason), true, 0});
}

void clear_discounts(ExitDialog& dialog) {
    dialog.discounts.clear();
    dialog.full_applied = false;
    dialog.notice.clear();
}

}  // namespace pomi
