#pragma once
// What the exit dialog works out every frame before it draws: the exit time
// (following the clock until the attendant touches it), the stay's minutes,
// its fee under the chosen store's policy with the discounts chosen so far,
// the ledger amount of a correction, and whether the dialog may be confirmed.
// Nothing of it is kept between frames.
#include <cstdint>
#include <optional>
#include <string>

#include "app/dialog.h"
#include "core/src/fee.h"

namespace pomi {

class App;

struct ExitFrame {
    std::optional<std::string> exit_stamp;       // on the entry's business date, seconds 00
    FeePolicy policy;                            // the fee store's, else the first active store's
    bool has_policy = false;                     // false only when no store exists at all
    std::int64_t minutes = 0;                    // 0 without an exit stamp
    FeeResult fee;
    std::optional<std::int64_t> ledger_amount;   // Correction only

    // The amount the header asks for: the ledger amount, else the fee after discounts.
    std::int64_t amount_to_collect() const { return ledger_amount.value_or(fee.fee_after); }
};

// Applies the clock rule (Exit with follow_clock: the time text becomes the
// local time now, "%H%M") and derives the frame's values.
ExitFrame begin_exit_frame(const App& app, ExitDialog& dialog);

// Whether a settle reason must be given: always when settling again, in Exit
// once the time no longer follows the clock, never for a correction.
bool settle_reason_needed(const ExitDialog& dialog);

// The first condition a confirm would break, in the order the dialog names them.
enum class ExitProblem { None, Time, Reason, ReasonText, FullReason, Amount };

// Judged after the rows have run in the frame: the flags and texts as they
// left them, the exit stamp derived at the frame's start.
ExitProblem exit_problem(const ExitDialog& dialog, const std::optional<std::string>& exit_stamp);

// The line shown under the buttons; empty for None. ReasonText and Amount
// are named by the dialog's own texts.
const char* exit_problem_text(ExitProblem problem);
std::string exit_problem_text(ExitProblem problem, const ExitDialog& dialog);

// The local time `minutes_ago` minutes before now as "%H%M" (crossing midnight backwards).
std::string time_minutes_ago(int minutes_ago);

// A quick time button: sets the time text; "지금" (0) follows the clock again.
void press_quick_time(ExitDialog& dialog, int minutes_ago);

// A store chip: another store prices the stay and its discounts start empty.
void choose_fee_store(ExitDialog& dialog, std::int64_t store_id);

}  // namespace pomi
