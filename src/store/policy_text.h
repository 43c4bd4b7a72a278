#pragma once
// Texts that record a fee policy: the one-line description of the audit
// trail and the JSON kept with a settlement.
#include <string>
#include <vector>

#include "core/src/fee.h"

namespace pomi {

// "{name} 기본 {}분 {}원 · {}분마다 {}원 · 유예 {}분 · 무료 {}분 · 기본 안 깎음 {켬|끔} · 할인 [{kinds}]"
std::string describe_policy(const FeePolicy& policy);

// Compact JSON of a policy: keys name, base_min, base_fee, unit_min, unit_fee,
// grace_min, free_min, base_always, discounts (each name, mode, minutes).
std::string policy_json(const FeePolicy& policy);

// Compact JSON array of applied discounts, each with the keys name, full, minutes.
std::string applied_discounts_json(const std::vector<AppliedDiscount>& discounts);

}  // namespace pomi
