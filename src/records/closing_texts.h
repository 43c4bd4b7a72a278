#pragma once
// The texts and figures of the closing screen, the day-closing confirmation
// and the security-office list. Pure: they read no database, no clock and no
// GUI state, so every sum and line can be checked on its own.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/audit.h"
#include "store/park.h"
#include "store/reports.h"

namespace pomi {

// ---- time stamps "YYYY-MM-DD HH:MM:SS" ----

// "HH:MM"; empty when the stamp is shorter than 16 bytes.
std::string stamp_clock(std::string_view stamp);
// "MM-DD HH:MM"; empty when the stamp is shorter than 16 bytes.
std::string stamp_day_clock(std::string_view stamp);

// ---- per-store table ----

// The "합계" row of the per-store table.
struct StoreTotals {
    std::int64_t in_cnt = 0;
    std::int64_t out_cnt = 0;
    std::int64_t fee_before = 0;
    std::int64_t discount_amt = 0;
    std::int64_t fee_after = 0;
    std::int64_t discount_cnt = 0;
    std::int64_t full_cnt = 0;
    std::int64_t avg_min = 0;  // the stores' averages weighted by their exits, truncated
    std::int64_t max_min = 0;  // the longest stay, at least 0

    bool operator==(const StoreTotals&) const = default;
};
StoreTotals store_totals(const std::vector<StoreSummary>& rows);

// ---- daily and weekday tables ----

// The days with an entry or an exit, in the order given.
std::vector<const DayTotals*> active_days(const std::vector<DayTotals>& days);
// The sums of the shown days (date empty).
DayTotals days_total(const std::vector<const DayTotals*>& days);
// "MM-DD (요일)" of a day's date.
std::string day_label(std::string_view date);

struct WeekdayStat {
    std::int64_t days = 0;  // days of this weekday with at least one exit
    std::int64_t out_cnt = 0;
    std::int64_t fee_after = 0;

    bool operator==(const WeekdayStat&) const = default;
};
// Monday first; days without exits and dates that do not read are left out.
std::array<WeekdayStat, 7> weekday_stats(const std::vector<DayTotals>& days);
// The money per business day, or "-" without business days.
std::string weekday_average_text(const WeekdayStat& stat);

// ---- discount and hourly cards ----

// "{store} · {kind} — {cars}대 · {sheets}장 · {duration}"
std::string discount_usage_line(const DiscountUsage& usage);
// "전액 할인 {n}건 · 안 받은 돈 {sum of fee_before}원"
std::string full_discount_title(const std::vector<Park>& cars);
// "{last4} 티켓{id} · {store} · {reason} · {fee_before}원", without the reason's
// field when there is no reason.
std::string full_discount_line(const Park& car);
inline constexpr std::size_t kFullDiscountLines = 30;

// The largest entry or exit count of an hour, at least 1.
std::int64_t hour_scale(const std::vector<HourCount>& hours);
// The length of a bar of `count` in a bar area `area` wide.
float hour_bar_width(std::int64_t count, std::int64_t scale, float area);
// "09시"
std::string hour_label(std::int64_t hour);
// "입 {} · 출 {} · {}원"
std::string hour_figures(const HourCount& hour);

// "{MM-DD HH:MM} {last4} · {what} · {before} → {after}{ · reason}"
std::string correction_line(const CorrectionRow& row);
inline constexpr std::size_t kCorrectionLines = kReportCorrections;  // all the report holds

// ---- day closing and hand-over sections ----

// "마감함 · {v}판 · {MM-DD HH:MM} · 그때 받은 돈 {}원 · 보안실 인계 {}대"
std::string closing_status_text(const ClosingInfo& closing);
// The line that says the day's money changed since it was closed; nothing
// while it is unchanged.
std::optional<std::string> closing_difference_line(const ClosingInfo& closing,
                                                   const std::vector<StoreSummary>& stores);
// The cars of `cars` whose business entry date is `date`, in their order.
std::vector<Park> cars_of_day(const std::vector<Park>& cars, std::string_view date);
// "보안실 인계 {}대 · 보정 {}대 ({}원)"
std::string handover_title(std::size_t waiting, const std::vector<Park>& corrected);
// "티켓 {} · {} · {} 입차 — 보정 기다림"
std::string handover_waiting_line(const Park& car);
// "{last4}  티켓 {} · {} · {} 출차 · {}원"
std::string corrected_line(const Park& car);

// ---- the closing confirmation ----

// The parked cars (newest first) whose business entry date is on or before `date`.
std::vector<Park> cars_to_hand_over(const std::vector<Park>& parked, std::string_view date);
// "{date (요일)} 영업 마감", or "… 마감 다시 확정" when the date was closed before.
std::string close_day_title(std::string_view date, bool closed_before);
// What the dialog says about the cars it hands over (or that none remain).
std::string close_day_note(std::size_t cars);
// "{last4}  티켓 {} · {} · {} 입차{ · location}"
std::string close_day_car_line(const Park& car);
// "보안실로 {}대 넘기고 마감 (Enter)" or "마감 확정 + 요약 인쇄 (Enter)"
std::string close_day_button(std::size_t cars);
// "{date} 마감 {v}판{ · 보안실 인계 {}대}"
std::string day_closed_text(std::string_view date, const DayClosed& closed);

// ---- the security-office list ----

// "티켓 {} · {} · {} 입차 ({biz_in})"
std::string handover_dialog_line(const Park& car);

}  // namespace pomi
