/*
 * Backs the store editor: loading a store or defaults into the editor, adding and removing
 * discount kinds, checking a fee policy before saving, and the preview, chip and button texts.
 * Saving checks the admin session and policy_problem, then stores the policy and keeps the id the
 * store returns. Because of that id, a new store's next save updates it instead of adding another.
 */
#include "admin/store_editor.h"

#include <utility>

#include "core/src/text.h"
#include "core/src/typed_limits.h"
#include "printout/number_text.h"
#include "store/store.h"

namespace pomi {
namespace {

std::int64_t fee_after(const FeePolicy& policy, std::int64_t minutes) {
    return compute_fee(policy, minutes, {}).fee_after;
}

const StoreRow* find_store(const std::vector<StoreRow>& all_stores, std::int64_t id) {
    for (const StoreRow& row : all_stores)
        if (row.id == id) return &row;
    return nullptr;
}

// Whether the button hides the store: also for one not in the list yet.
bool button_hides(const StoreRow* row) { return row == nullptr || row->active; }

}  // namespace

FeePolicy StoreEditor::new_store_policy() {
    return FeePolicy{.name = {}, .base_min = 60, .base_fee = 5000, .unit_min = 10, .unit_fee = 1000,
                     .grace_min = 3, .free_min = 0, .base_always = true, .discounts = {}};
}

// With a row, the editor takes that row's id, policy and color; without one, it starts a new store
// with no id, the default policy and a fixed color.
void edit_store(StoreEditor& editor, std::optional<StoreRow> row) {
    if (row) {
        editor.store_id = row->id;
        editor.policy = std::move(row->policy);
        editor.color = row->color;
        return;
    }
    editor.store_id.reset();
    editor.policy = StoreEditor::new_store_policy();
    editor.color = 0x1D8A4E;
}

// Text that does not parse gives 0, and negative numbers also become 0: "-5" and "abc" both give
// 0, while " 45 " gives 45.
std::int64_t editor_number(std::string_view text) {
    const std::int64_t value = test_box_minutes(text);
    return value < 0 ? 0 : value;
}

std::int64_t test_box_minutes(std::string_view text) { return parse_int64_strict(trim(text)).value_or(0); }

void add_discount_kind(StoreEditor& editor) {
    // Once there are kMaxDiscountKinds kinds, the add does nothing.
    if (editor.policy.discounts.size() >= kMaxDiscountKinds) return;
    editor.policy.discounts.push_back({"할인권 1시간", DiscountMode::Minutes, 60});
}

void remove_discount_kind(StoreEditor& editor, std::size_t index) {
    auto& kinds = editor.policy.discounts;
    // An out-of-range index removes nothing.
    if (index < kinds.size()) kinds.erase(kinds.begin() + static_cast<std::ptrdiff_t>(index));
}

// Returns the first problem found, checked in a fixed order: the name, the six numbers, each
// discount kind's name and minutes, the unit rule, and finally blank kind names or non-positive
// minutes. nullopt means the policy can be saved.
std::optional<std::string> policy_problem(const FeePolicy& policy) {
    if (trim(policy.name).empty()) return "매장 이름을 적어 주세요";
    if (auto problem = typed_text_problem("매장 이름", trim(policy.name), kMaxNameChars)) return problem;
    const struct {
        const char* what;
        std::int64_t value;
        bool won;
    } numbers[] = {{"기본 시간", policy.base_min, false}, {"기본 요금", policy.base_fee, true},
                   {"추가 단위", policy.unit_min, false},  {"단위 요금", policy.unit_fee, true},
                   {"유예", policy.grace_min, false},      {"무료 회차", policy.free_min, false}};
    for (const auto& n : numbers)
        if (auto problem = n.won ? typed_won_problem(n.what, n.value) : typed_minutes_problem(n.what, n.value))
            return problem;
    for (const DiscountKind& kind : policy.discounts) {
        if (auto problem = typed_text_problem("할인 종류 이름", trim(kind.name), kMaxNameChars)) return problem;
        // Only the Minutes mode shows its minutes; the others keep theirs unseen and save them as they are.
        if (kind.mode != DiscountMode::Minutes) continue;
        if (auto problem = typed_minutes_problem(kind.name, kind.minutes)) return problem;
    }
    // A charge per unit needs a unit length: unit_min 0 with unit_fee 1000 is refused, while
    // unit_min 0 with unit_fee 0 passes.
    if (policy.unit_min <= 0 && policy.unit_fee >= 1) return "추가 단위(분)가 0 이면 단위 요금을 받을 수 없어요";
    for (const DiscountKind& kind : policy.discounts) {
        if (trim(kind.name).empty() || (kind.mode == DiscountMode::Minutes && kind.minutes <= 0))
            return "할인 종류 이름·분을 확인하세요";
    }
    return std::nullopt;
}

std::string test_box_fee(const StoreEditor& editor) {
    return money_text(fee_after(editor.policy, test_box_minutes(editor.test_minutes))) + "원";
}

std::string preview_line(const FeePolicy& policy) {
    std::string line;
    for (std::int64_t minutes : kPreviewMinutes) {
        if (!line.empty()) line += " · ";
        line += std::to_string(minutes) + "분 " + money_text(fee_after(policy, minutes));
    }
    return line;
}

std::string store_chip_label(const StoreRow& row) {
    return row.active ? row.policy.name : row.policy.name + " (숨김)";
}

std::string hide_show_label(const StoreEditor& editor, const std::vector<StoreRow>& all_stores) {
    // An editor with no id, or with an id missing from the list, counts as hiding, so the button
    // reads 매장 숨기기.
    const StoreRow* row = editor.store_id ? find_store(all_stores, *editor.store_id) : nullptr;
    return button_hides(row) ? "매장 숨기기" : "다시 보이기";
}

AdminReply save_edited_store(const AdminSession& session, StoreEditor& editor, Store& store) {
    if (auto refused = admin_refusal(session)) return *refused;
    if (std::optional<std::string> problem = policy_problem(editor.policy)) return error_reply(*problem);
    Result<std::int64_t> saved = store.save_store(editor.store_id, editor.policy, editor.color);
    if (!saved) return error_reply(saved.error().text());
    editor.store_id = *saved;
    AdminReply reply = info_reply("'" + editor.policy.name + "' 요금 정책을 저장했어요 — 지금 주차 중인 " +
                                  std::to_string(store.parked_cars().size()) + "대도 새 요금으로 계산돼요");
    reply.refresh_lists = true;
    return reply;
}

AdminReply toggle_store_shown(const AdminSession& session, const StoreEditor& editor, Store& store,
                              const std::vector<StoreRow>& all_stores) {
    if (auto refused = admin_refusal(session)) return *refused;
    // A store that has not been saved yet has nothing to hide, so nothing happens.
    if (!editor.store_id) return {};
    const bool hide = button_hides(find_store(all_stores, *editor.store_id));
    // The new active flag is the opposite of what the button showed: a shown store becomes hidden.
    return change_reply(store.set_store_active(*editor.store_id, !hide));
}

AdminReply toggle_store_shown(const AdminSession& session, const StoreEditor& editor, Store& store) {
    // This overload reads the store list from the store at the moment of the toggle.
    return toggle_store_shown(session, editor, store, store.stores(true));
}

}  // namespace pomi
