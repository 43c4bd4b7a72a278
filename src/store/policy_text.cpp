/*
 * Builds the stored texts of a fee policy: describe_policy joins its fields into one Korean line,
 * while policy_json and applied_discounts_json build ordered JSON so keys come out in the order
 * they are set. Both JSON builders are written out through dump.
 */
#include "store/policy_text.h"

#include <nlohmann/json.hpp>

namespace pomi {
namespace {

using ordered = nlohmann::ordered_json;

// Compact, UTF-8 unchanged; invalid UTF-8 is replaced instead of throwing.
std::string dump(const ordered& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string describe_policy(const FeePolicy& p) {
    // Discount kinds are joined with ", " only between items, so kinds "A" (Full) and "B"
    // (Minutes, 30) give "A=전액, B=30분", and no kinds give "할인 []".
    std::string kinds;
    for (std::size_t i = 0; i < p.discounts.size(); ++i) {
        const DiscountKind& k = p.discounts[i];
        if (i > 0) kinds += ", ";
        kinds += k.name;
        // There is no default case, so a mode outside these three adds the bare name.
        switch (k.mode) {
            case DiscountMode::Full: kinds += "=전액"; break;
            case DiscountMode::Input: kinds += "=입력"; break;
            case DiscountMode::Minutes:
                kinds += '=';
                kinds += std::to_string(k.minutes);
                kinds += "분";
                break;
        }
    }
    return p.name + " 기본 " + std::to_string(p.base_min) + "분 " + std::to_string(p.base_fee) + "원 · " +
           std::to_string(p.unit_min) + "분마다 " + std::to_string(p.unit_fee) + "원 · 유예 " +
           std::to_string(p.grace_min) + "분 · 무료 " + std::to_string(p.free_min) + "분 · 기본 안 깎음 " +
           (p.base_always ? "켬" : "끔") + " · 할인 [" + kinds + "]";
}

std::string policy_json(const FeePolicy& p) {
    ordered kinds = ordered::array();
    for (const DiscountKind& k : p.discounts) {
        ordered item = ordered::object();
        item["name"] = k.name;
        item["mode"] = discount_mode_text(k.mode);
        // minutes is written for every mode, Full and Input included.
        item["minutes"] = k.minutes;
        kinds.push_back(std::move(item));
    }
    ordered j = ordered::object();
    j["name"] = p.name;
    j["base_min"] = p.base_min;
    j["base_fee"] = p.base_fee;
    j["unit_min"] = p.unit_min;
    j["unit_fee"] = p.unit_fee;
    j["grace_min"] = p.grace_min;
    j["free_min"] = p.free_min;
    j["base_always"] = p.base_always;
    j["discounts"] = std::move(kinds);
    return dump(j);
}

std::string applied_discounts_json(const std::vector<AppliedDiscount>& discounts) {
    // An empty list dumps as "[]", the discounts column's default and the text the period scan
    // skips.
    ordered arr = ordered::array();
    for (const AppliedDiscount& d : discounts) {
        ordered item = ordered::object();
        item["name"] = d.name;
        item["full"] = d.full;
        item["minutes"] = d.minutes;
        arr.push_back(std::move(item));
    }
    return dump(arr);
}

}  // namespace pomi
