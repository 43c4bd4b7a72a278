#pragma once
// The stores page: the fee-policy editor of one store, its checks, the fee
// preview, and saving, hiding and showing through the store.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "admin/admin_reply.h"
#include "admin/admin_session.h"
#include "core/src/fee.h"
#include "store/store_row.h"

namespace pomi {

class Store;

inline constexpr std::size_t kMaxDiscountKinds = 6;
inline constexpr std::array<std::uint32_t, 7> kSwatchColors{0x2563C9, 0xB42373, 0x6D3FC0, 0x0F7D73,
                                                             0xC2410C, 0x1D8A4E, 0x334155};
inline constexpr std::array<std::int64_t, 11> kPreviewMinutes{1, 30, 33, 34, 60, 63, 64, 73, 74, 90, 120};

// A copy of one store being edited; nothing reaches the database before "저장".
struct StoreEditor {
    std::optional<std::int64_t> store_id;  // none: a new store not yet saved
    FeePolicy policy = new_store_policy();
    std::uint32_t color = 0x1D8A4E;
    std::string test_minutes = "64";  // the test box; never reset by edit_store

    // The policy a new store starts with.
    static FeePolicy new_store_policy();

    bool operator==(const StoreEditor&) const = default;
};

// Puts a store into the editor, or a new store with the default policy and colour.
void edit_store(StoreEditor& editor, std::optional<StoreRow> row);

// A number field of the editor: the trimmed text as a signed decimal; anything
// else, and any negative number, is 0.
std::int64_t editor_number(std::string_view text);
// The test box: the trimmed text as a signed decimal, else 0 (negative kept).
std::int64_t test_box_minutes(std::string_view text);

// "+ 할인 종류": appends "할인권 1시간" (Minutes, 60) while fewer than six kinds.
void add_discount_kind(StoreEditor& editor);
void remove_discount_kind(StoreEditor& editor, std::size_t index);

// Why the policy cannot be saved, or nothing. Checked in this order: the
// name, a unit fee without unit minutes, the discount kinds.
std::optional<std::string> policy_problem(const FeePolicy& policy);

// The test box's result: "{}원" of the fee without discounts.
std::string test_box_fee(const StoreEditor& editor);
// "1분 5,000 · 30분 5,000 · …" over the preview durations.
std::string preview_line(const FeePolicy& policy);

// A store chip: the name, with " (숨김)" when hidden.
std::string store_chip_label(const StoreRow& row);
// The hide or show button of the edited store, looked up in `all_stores`.
std::string hide_show_label(const StoreEditor& editor, const std::vector<StoreRow>& all_stores);

// "저장": checks, then saves the store with its audit row; a new store is
// edited as the saved one from then on.
AdminReply save_edited_store(const AdminSession& session, StoreEditor& editor, Store& store);
// The hide or show button: acts on the stored store, the editor stays.
AdminReply toggle_store_shown(const AdminSession& session, const StoreEditor& editor, Store& store,
                              const std::vector<StoreRow>& all_stores);
// The same with the store's whole list read now, hidden stores included.
AdminReply toggle_store_shown(const AdminSession& session, const StoreEditor& editor, Store& store);

}  // namespace pomi
