#pragma once
// The discount row of the exit dialog: what its chips show and what a press
// does to the dialog's list of applied discounts. Refusals become the
// dialog's notice; nothing here fails.
#include <cstdint>
#include <string>
#include <vector>

#include "app/dialog.h"
#include "desk/exit_actions.h"
#include "core/src/fee.h"

namespace pomi {

// The name that marks a full discount given for a reason: "전액 할인({reason})".
inline constexpr const char* kFullDiscountPrefix = kFullDiscountName;

// Applied entries carrying the kind's name (names compared exactly).
int applied_count(const std::vector<AppliedDiscount>& discounts, const std::string& name);

// "{} (전액)"; "{} ✓" or "{} …분"; "{} ×{}" with the sheet count or the plain name.
std::string discount_chip_label(const DiscountKind& kind, const std::vector<AppliedDiscount>& discounts);

// The "전액 할인" toggle shows selected while a reason's full entry is applied or the flag is on.
bool full_toggle_selected(const ExitDialog& dialog);

// A Full kind: its entries replaced by one full entry.
void press_full_kind(ExitDialog& dialog, const DiscountKind& kind);

// A Minutes kind: one more sheet when it lowers the fee of `minutes` under
// `policy`, else the notice that nothing is left to take off.
void press_minutes_kind(ExitDialog& dialog, const DiscountKind& kind, const FeePolicy& policy,
                        std::int64_t minutes);

// "−" beside a Minutes kind: the sheet of that name added last is removed.
void remove_sheet(ExitDialog& dialog, const std::string& name);

// An Input kind: the minutes box read as a positive whole number replaces the
// kind's entries; otherwise the notice asks for the certificate's minutes.
void press_input_kind(ExitDialog& dialog, const DiscountKind& kind);

// "30", "60", "90", "120": the number goes into the minutes box.
void press_quick_minutes(ExitDialog& dialog, int minutes);

// "전액 할인": flips the flag that asks for a full-discount reason.
void toggle_full_discount(ExitDialog& dialog);

// A full-discount reason chip: one "전액 할인({reason})" entry, replacing any earlier one.
void choose_full_reason(ExitDialog& dialog, const std::string& reason);

// "할인 지우기": no discounts, flag and notice cleared; the reason text stays.
void clear_discounts(ExitDialog& dialog);

}  // namespace pomi
