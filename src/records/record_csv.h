#pragma once
// Records as CSV text: one header line and one line of 17 fields per record,
// UTF-8, every line ended by a single LF. The text carries no byte-order
// mark; the file writer puts it in front.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/park.h"

namespace pomi {

inline constexpr const char* kParkCsvHeader =
    "티켓,끝번호,전체번호,상태,매장,위치,입차,출차,주차분,기본,추가,할인전,할인,받은돈,할인내역,전액사유,고침\n";

// The text as one CSV field: wrapped in double quotes, inner double quotes
// doubled, when it holds a comma, a double quote, a CR or an LF; otherwise
// unchanged (blanks at the ends included).
std::string csv_field(std::string_view text);

// Appends the fields, each through csv_field, joined by ",", and an LF.
void append_csv_line(std::string& out, std::span<const std::string> fields);

// The applied discounts in stored order joined by " / ": a full discount by
// its name, any other as "{name} {minutes}분" (one entry per voucher sheet).
std::string discounts_csv_text(const std::vector<AppliedDiscount>& discounts);

// The header line, then one line per record in the given order.
std::string parks_to_csv(const std::vector<Park>& parks);

}  // namespace pomi
