#pragma once
// The texts the exit dialog shows, built from its record and this frame's values.
#include <optional>
#include <string>

#include "app/dialog.h"
#include "core/src/fee.h"

namespace pomi {

class App;

// "주차 중", "다시 정산", "보안실 보정".
const char* exit_mode_text(ExitMode mode);

// The mode text, then " · {plate}" when the plate is more than the four digits.
std::string exit_mode_line(const Park& park, ExitMode mode);

// "출차 (Enter)", "다시 정산 저장", "보정 저장 → 그날 마감에 더함".
const char* exit_confirm_label(ExitMode mode);

// "할인 전 {}원" when the fee before discounts differs from the amount asked for.
std::optional<std::string> before_discount_text(std::int64_t fee_before, std::int64_t amount);

// "요금 매장", or "요금 매장 — 입차 때 {} → 바꿈(기록 남음)" once another store prices the stay.
std::string fee_store_caption(const ExitDialog& dialog);

// "MM-DD HH:MM" of a stamp; empty when it is shorter than 16 characters.
std::string month_day_time(const std::string& stamp);

// "—" without a location; "{short} {name}" of the active location, the short name twice when none has it.
std::string location_text(const App& app, const std::string& loc_short);

// "기본 {} + 추가 {}" with " − 할인 {}" when something was taken off.
std::string fee_explain_text(const FeeResult& fee);

}  // namespace pomi
