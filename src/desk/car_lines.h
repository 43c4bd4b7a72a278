#pragma once
// The texts that show one car, one store or one history line inside the
// parking dialogs. Pure: they read no database, no clock and no GUI state.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/src/fee.h"
#include "store/audit.h"
#include "store/park.h"

namespace pomi {

// "HH:MM" of a stamp "YYYY-MM-DD HH:MM:SS"; empty when it is shorter than 16 characters.
std::string stamp_time_of_day(std::string_view stamp);
// "MM-DD HH:MM" of a stamp; empty when it is shorter than 16 characters.
std::string stamp_month_day_time(std::string_view stamp);

// A store card's fee summary: base time, base fee, unit minutes and unit fee,
// e.g. "1시간 5,000원 · 10분 1,000원".
std::string store_fee_summary(const FeePolicy& policy);

// One of today's finished records of the typed number in the new-entry dialog.
std::string today_record_line(const Park& park);

// The pick-a-car dialog's title, e.g. "1234 — 주차 중인 차가 2대예요".
std::string pick_car_title(std::string_view number, std::size_t count);
// The grey part of one car's row: entry time, time parked until `now`, and
// the location when there is one: "08:30 입차 · 1시간 5분 · B2".
std::string lookup_match_detail(const Park& park, std::string_view now);

// The record-history header's ticket line: "티켓 17 · 출차".
std::string record_ticket_line(const Park& park);
// One line of a record's audit history: "12-11 08:30 · 입차 시각 · 08:30 → 08:10 · 사유 …".
std::string record_history_line(const ParkHistoryRow& row);

}  // namespace pomi
