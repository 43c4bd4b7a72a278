/*
 * Formats the short texts the parking dialogs show for a car, a store or an audit line, using only
 * the values passed in. Stamp pieces are cut by character position.
 */
#include "desk/car_lines.h"

#include "app/audit_texts.h"
#include "core/src/text.h"
#include "printout/number_text.h"
#include "core/src/time_stamp.h"

namespace pomi {

std::string stamp_time_of_day(std::string_view stamp) {
    // Characters 11 to 15 of a "YYYY-MM-DD HH:MM:SS" stamp give "HH:MM".
    return char_count(stamp) < 16 ? std::string() : char_slice(stamp, 11, 16);
}

std::string stamp_month_day_time(std::string_view stamp) {
    // Characters 5 to 15 give "MM-DD HH:MM".
    return char_count(stamp) < 16 ? std::string() : char_slice(stamp, 5, 16);
}

std::string store_fee_summary(const FeePolicy& policy) {
    return duration_text(policy.base_min) + " " + money_text(policy.base_fee) + "원 · " +
           std::to_string(policy.unit_min) + "분 " + money_text(policy.unit_fee) + "원";
}

std::string today_record_line(const Park& park) {
    return "오늘 이 번호 기록: " + stamp_time_of_day(park.in_at) + " 입차 → " +
           join_nonempty({stamp_time_of_day(park.out_at.value_or("")), park_status_label(park.status)}, " ") +
           " · " + park.store_name + " · " + money_text(park.fee_after) + "원";
}

std::string pick_car_title(std::string_view number, std::size_t count) {
    return std::string(number) + " — 주차 중인 차가 " + std::to_string(count) + "대예요";
}

std::string lookup_match_detail(const Park& park, std::string_view now) {
    // The parked duration counts the minutes from the entry stamp to `now`.
    std::string out = stamp_time_of_day(park.in_at) + " 입차 · " + duration_text(minutes_between(park.in_at, now));
    if (!park.loc_short.empty()) out += " · " + park.loc_short;
    return out;
}

std::string record_ticket_line(const Park& park) {
    return "티켓 " + std::to_string(park.id) + " · " + park_status_label(park.status);
}

std::string record_history_line(const ParkHistoryRow& row) {
    std::string out = stamp_month_day_time(row.at) + " · " + row.what;
    // The kind decides how before and after are appended to the line.
    out += audit_change_text(row.kind(), row.before, row.after);
    if (!row.reason.empty()) out += " · 사유 " + row.reason;
    return out;
}

}  // namespace pomi
