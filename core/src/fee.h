#pragma once
// Fee vocabulary and the one function that prices a stay.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pomi {

enum class DiscountMode { Full = 0, Minutes = 1, Input = 2 };

// Stored text: "full", "minutes", "input".
const char* discount_mode_text(DiscountMode mode);
// Exactly "input" is Input, exactly "full" is Full, every other text is Minutes.
DiscountMode discount_mode_from_text(std::string_view text);

struct DiscountKind {
    std::string name;
    DiscountMode mode = DiscountMode::Minutes;
    std::int64_t minutes = 0;

    bool operator==(const DiscountKind&) const = default;
};

struct FeePolicy {
    std::string name;
    std::int64_t base_min = 0;
    std::int64_t base_fee = 0;
    std::int64_t unit_min = 0;
    std::int64_t unit_fee = 0;
    std::int64_t grace_min = 0;
    std::int64_t free_min = 0;
    bool base_always = false;
    std::vector<DiscountKind> discounts;

    bool operator==(const FeePolicy&) const = default;
};

struct AppliedDiscount {
    std::string name;
    bool full = false;
    std::int64_t minutes = 0;

    bool operator==(const AppliedDiscount&) const = default;
};

struct FeeResult {
    std::int64_t park_min = 0;
    std::int64_t fee_before = 0;
    std::int64_t fee_base = 0;
    std::int64_t fee_extra = 0;
    std::int64_t discount_amt = 0;
    std::int64_t fee_after = 0;
    std::int64_t discount_min = 0;
    bool full_discount = false;

    bool operator==(const FeeResult&) const = default;
};

// Prices a stay of `minutes` under `policy` with the applied discounts.
// Pure and total: every sum and product saturates at the 64-bit limits.
FeeResult compute_fee(const FeePolicy& policy, std::int64_t minutes,
                      const std::vector<AppliedDiscount>& discounts);

}  // namespace pomi
