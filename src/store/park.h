#pragma once
// One car visit (a row of table `parks`) as the program holds it, and the
// readers that turn stored rows and texts into it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/src/fee.h"

namespace pomi {

enum class ParkStatus { In, Out, Void, Handover };

// Stored text: "in", "out", "void", "handover".
const char* park_status_text(ParkStatus status);
// Exactly "out", "void" or "handover"; every other text (also "OUT", "") is In.
ParkStatus park_status_from_text(std::string_view text);
// Shown text: "주차 중", "출차", "입차 취소", "보안실 인계".
const char* park_status_label(ParkStatus status);

struct Park {
    std::int64_t id = 0;
    std::string last4;
    std::string plate;
    ParkStatus status = ParkStatus::In;
    std::int64_t store_id_in = 0;
    std::int64_t store_id = 0;
    std::string store_name;
    std::string loc_short;
    std::string in_at;
    std::optional<std::string> out_at;
    bool out_manual = false;
    std::string biz_in;
    std::optional<std::string> biz_out;
    std::int64_t park_min = 0;
    std::int64_t fee_base = 0;
    std::int64_t fee_extra = 0;
    std::int64_t fee_before = 0;
    std::int64_t discount_min = 0;
    std::int64_t discount_amt = 0;
    bool full_discount = false;
    std::string full_reason;
    std::int64_t fee_after = 0;
    std::vector<AppliedDiscount> discounts;
    bool edited = false;
    std::string memo;
    bool corrected = false;

    bool operator==(const Park&) const = default;
};

// The stored list of applied discounts: a JSON array of objects with the keys
// "name", "full", "minutes" (any order, other keys skipped) or of arrays
// [name, full, minutes]. Nothing when the text is not exactly that shape:
// not JSON, a missing or repeated key, a fractional or out-of-range minutes
// value, a number as flag, trailing data.
std::optional<std::vector<AppliedDiscount>> parse_applied_discounts(std::string_view text);

}  // namespace pomi
