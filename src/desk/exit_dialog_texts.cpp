/*
 * Turns the exit dialog's mode, car, fee and stamps into the lines it shows, with no state of its
 * own.
 */
#include "desk/exit_dialog_texts.h"

#include "app/app.h"
#include "core/src/text.h"
#include "printout/number_text.h"

namespace pomi {

const char* exit_mode_text(ExitMode mode) {
    switch (mode) {
        case ExitMode::Resettle: return "다시 정산";
        case ExitMode::Correction: return "보안실 보정";
        case ExitMode::Exit: break;
    }
    // Exit, and any value the switch does not name, shows "주차 중".
    return "주차 중";
}

std::string exit_mode_line(const Park& park, ExitMode mode) {
    std::string line = exit_mode_text(mode);
    // A car entered without a full plate keeps its four digits as the plate.
    if (park.plate != park.last4) line += " · " + park.plate;
    return line;
}

const char* exit_confirm_label(ExitMode mode) {
    switch (mode) {
        case ExitMode::Resettle: return "다시 정산 저장";
        case ExitMode::Correction: return "보정 저장 → 그날 마감에 더함";
        case ExitMode::Exit: break;
    }
    return "출차 (Enter)";
}

std::optional<std::string> before_discount_text(std::int64_t fee_before, std::int64_t amount) {
    // The line appears only when the amount to collect differs from the pre-discount fee, e.g.
    // 5000 before and 3000 to collect.
    if (fee_before == amount) return std::nullopt;
    return "할인 전 " + money_text(fee_before) + "원";
}

std::string fee_store_caption(const ExitDialog& dialog) {
    if (dialog.fee_store_id == dialog.park.store_id) return "요금 매장";
    return "요금 매장 — 입차 때 " + dialog.park.store_name + " → 바꿈(기록 남음)";
}

std::string month_day_time(const std::string& stamp) {
    // Stamps shorter than 16 characters give an empty text; longer ones are sliced after the
    // "YYYY-" year.
    return char_count(stamp) < 16 ? std::string() : char_slice(stamp, 5, 16);
}

std::string location_text(const App& app, const std::string& loc_short) {
    if (loc_short.empty()) return "—";
    for (const Location& location : app.lists.locations)
        if (location.short_name == loc_short) return loc_short + " " + location.name;
    // A short name missing from the locations list is shown twice in place of a name.
    return loc_short + " " + loc_short;
}

std::string fee_explain_text(const FeeResult& fee) {
    std::string text = "기본 " + money_text(fee.fee_base) + " + 추가 " + money_text(fee.fee_extra);
    // The discount part is left out when the discount is below 1.
    if (fee.discount_amt >= 1) text += " − 할인 " + money_text(fee.discount_amt);
    return text;
}

}  // namespace pomi
