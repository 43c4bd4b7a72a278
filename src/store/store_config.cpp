// Stores with their fee policies and discount kinds, locations, full-discount reasons.
#include <algorithm>

#include "store/file_in_use.h"
#include "store/policy_text.h"
#include "store/sqlite.h"
#include "store/store.h"

namespace pomi {
namespace {

// Puts sep between items only: {"a","b"} with ", " gives "a, b", and an empty vector gives "".
std::string join(const std::vector<std::string>& items, std::string_view sep) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += sep;
        out += items[i];
    }
    return out;
}

// Each kind is stored active with sort equal to its index, so the vector's order becomes the order
// stores() reads back (ORDER BY sort, id). The first failing insert stops the loop and is
// returned, leaving rollback to the caller's transaction.
Status insert_kinds(sql::Db& db, std::int64_t store_id, const std::vector<DiscountKind>& kinds) {
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        auto st = db.run(
            "INSERT INTO discount_kinds(store_id, name, mode, minutes, sort, active) VALUES(?1,?2,?3,?4,?5,1)",
            {sql::integer(store_id), sql::text(kinds[i].name), sql::text(discount_mode_text(kinds[i].mode)),
             sql::integer(kinds[i].minutes), sql::integer(static_cast<std::int64_t>(i))});
        if (!st) return st;
    }
    return ok();
}

}  // namespace

// The store row is inserted as active, then its discount kinds are inserted under the new rowid.
// Everything runs in one transaction, so a failed kind insert leaves no half-made store.
Result<std::int64_t> Store::insert_store(const FeePolicy& policy, std::int64_t sort, std::uint32_t color) {
    return with_file_in_use_text(*db_, "매장 추가 안 됨", sql::in_transaction(*db_, [&]() -> Result<std::int64_t> {
        auto st = db_->run(
            "INSERT INTO stores(name, sort, active, color, base_min, base_fee, unit_min, unit_fee, "
            "grace_min, free_min, base_always) VALUES(?1,?2,1,?3,?4,?5,?6,?7,?8,?9,?10)",
            {sql::text(policy.name), sql::integer(sort), sql::integer(color), sql::integer(policy.base_min),
             sql::integer(policy.base_fee), sql::integer(policy.unit_min), sql::integer(policy.unit_fee),
             sql::integer(policy.grace_min), sql::integer(policy.free_min), sql::flag(policy.base_always)});
        if (!st) return fail(std::move(st.error()));
        // The rowid must be read before insert_kinds runs, because its inserts would change
        // last_insert_rowid.
        const std::int64_t id = db_->last_insert_rowid();
        if (auto kinds = insert_kinds(*db_, id, policy.discounts); !kinds) return fail(std::move(kinds.error()));
        return id;
    }));
}

// Works in two passes: first all store rows, then one query per store for its active discount
// kinds. A row with any unreadable column is skipped. include_hidden drops the active=1 filter.
std::vector<StoreRow> Store::stores(bool include_hidden) {
    std::vector<StoreRow> out;
    std::string text =
        "SELECT id, name, sort, active, color, base_min, base_fee, unit_min, unit_fee, grace_min, free_min, "
        "base_always FROM stores ";
    text += include_hidden ? "" : "WHERE active=1";
    text += " ORDER BY sort, id";
    {
        auto st = db_->prepare(text);
        if (!st) return out;
        for (;;) {
            auto row = st->step();
            if (!row || !*row) break;
            auto id = st->column_int(0);
            auto name = st->column_text(1);
            auto sort = st->column_int(2);
            auto active = st->column_int(3);
            auto color = st->column_int(4);
            // Columns 5..11 in order: base_min, base_fee, unit_min, unit_fee, grace_min, free_min,
            // base_always.
            std::optional<std::int64_t> nums[7];
            bool good = id && name && sort && active && color;
            for (int i = 0; i < 7; ++i) {
                nums[i] = st->column_int(5 + i);
                good = good && nums[i].has_value();
            }
            if (!good) continue;
            StoreRow r;
            r.id = *id;
            r.sort = *sort;
            r.active = *active != 0;
            // Keeps the low 32 bits, so a stored -1 reads as 0xFFFFFFFF.
            r.color = static_cast<std::uint32_t>(static_cast<std::uint64_t>(*color) & 0xFFFFFFFFu);
            r.policy.name = std::move(*name);
            // Amounts and minutes below 0 exist only in a file edited by hand;
            // read as 0, no fee comes out negative, and the store stays on
            // the lists where an administrator can see and mend it.
            for (int i = 0; i < 6; ++i) nums[i] = std::max<std::int64_t>(*nums[i], 0);
            r.policy.base_min = *nums[0];
            r.policy.base_fee = *nums[1];
            r.policy.unit_min = *nums[2];
            r.policy.unit_fee = *nums[3];
            r.policy.grace_min = *nums[4];
            r.policy.free_min = *nums[5];
            // base_always is left out of the clamp above. Any nonzero value counts as true.
            r.policy.base_always = *nums[6] != 0;
            out.push_back(std::move(r));
        }
    }
    // A failed prepare or bind for one store leaves that store with no discounts and moves on to
    // the next.
    for (StoreRow& r : out) {
        auto st = db_->prepare("SELECT name, mode, minutes FROM discount_kinds WHERE store_id=?1 AND active=1 "
                              "ORDER BY sort, id");
        if (!st || !st->bind(1, r.id)) continue;
        for (;;) {
            auto row = st->step();
            if (!row || !*row) break;
            auto name = st->column_text(0);
            auto mode = st->column_text(1);
            auto minutes = st->column_int(2);
            if (!name || !mode || !minutes) continue;
            r.policy.discounts.push_back({std::move(*name), discount_mode_from_text(*mode), *minutes});
        }
    }
    return out;
}

// Reads every store, hidden ones included, each with its discount query, and picks out the
// matching id. A hidden store is therefore still found.
std::optional<StoreRow> Store::store_by_id(std::int64_t id) {
    for (StoreRow& r : stores(true))
        if (r.id == id) return std::move(r);
    return std::nullopt;
}

// Without an id, a new store is added with sort max(sort)+1, which is 1 on an empty table. With an
// id, the store's row is updated, its old discount kinds are deactivated and the new ones are
// inserted. Either way an audit row with the old and new policy descriptions is written in the
// same transaction.
Result<std::int64_t> Store::save_store(std::optional<std::int64_t> id, const FeePolicy& policy,
                                       std::uint32_t color) {
    return with_file_in_use_text(*db_, "요금 정책 저장 안 됨", sql::in_transaction(*db_, [&]() -> Result<std::int64_t> {
        std::string before;
        Result<std::int64_t> saved = [&]() -> Result<std::int64_t> {
            if (!id) {
                auto next = db_->query_int("SELECT coalesce(max(sort),0)+1 FROM stores");
                // If the sort query fails or yields no value, sort 0 is used.
                const std::int64_t sort = next && *next ? **next : 0;
                return insert_store(policy, sort, color);
            }
            // before stays empty when no store with this id can be read.
            if (auto old = store_by_id(*id)) before = describe_policy(old->policy);
            auto st = db_->run(
                "UPDATE stores SET name=?1, color=?2, base_min=?3, base_fee=?4, unit_min=?5, unit_fee=?6, "
                "grace_min=?7, free_min=?8, base_always=?9 WHERE id=?10",
                {sql::text(policy.name), sql::integer(color), sql::integer(policy.base_min),
                 sql::integer(policy.base_fee), sql::integer(policy.unit_min), sql::integer(policy.unit_fee),
                 sql::integer(policy.grace_min), sql::integer(policy.free_min), sql::flag(policy.base_always),
                 sql::integer(*id)});
            if (!st) return fail(std::move(st.error()));
            // Old kinds stay in the table as inactive rows rather than being deleted. stores()
            // reads only the active ones, so only the newly inserted kinds apply.
            if (auto off = db_->run("UPDATE discount_kinds SET active=0 WHERE store_id=?1", {sql::integer(*id)});
                !off)
                return fail(std::move(off.error()));
            if (auto kinds = insert_kinds(*db_, *id, policy.discounts); !kinds) return fail(std::move(kinds.error()));
            return *id;
        }();
        if (!saved) return saved;
        if (auto row = write_audit(kWhoAdmin, audit_word(AuditKind::FeePolicySaved), std::nullopt, before, describe_policy(policy),
                                   policy.name);
            !row)
            return fail(std::move(row.error()));
        return saved;
    }));
}

// The row's id goes into the audit reason column, and the action text serves both as the audit
// entry and as the prefix of the error text.
Status Store::set_store_active(std::int64_t id, bool active) {
    const char* what = active ? "매장 다시 보이기" : "매장 숨김";
    return with_file_in_use_text(*db_, std::string(what) + " 안 됨", sql::in_transaction(*db_, [&]() -> Status {
        auto st = db_->run("UPDATE stores SET active=?1 WHERE id=?2", {sql::flag(active), sql::integer(id)});
        if (!st) return st;
        return write_audit(kWhoAdmin, what, std::nullopt, "", "", std::to_string(id));
    }));
}

// A row with any unreadable column is skipped. include_hidden also lists the rows that earlier
// saves deactivated.
std::vector<Location> Store::locations(bool include_hidden) {
    std::vector<Location> out;
    std::string text = "SELECT id, name, short, sort, active FROM locations ";
    text += include_hidden ? "" : "WHERE active=1";
    text += " ORDER BY sort, id";
    auto st = db_->prepare(text);
    if (!st) return out;
    for (;;) {
        auto row = st->step();
        if (!row || !*row) break;
        auto id = st->column_int(0);
        auto name = st->column_text(1);
        auto short_name = st->column_text(2);
        auto sort = st->column_int(3);
        auto active = st->column_int(4);
        if (!id || !name || !short_name || !sort || !active) continue;
        out.push_back({*id, std::move(*name), std::move(*short_name), *sort, *active != 0});
    }
    return out;
}

// The current list is read before the transaction, as "name(short)" items, to form the audit's
// before text. Saving deactivates every location and inserts the pairs as new active rows with
// sort equal to their index, so old rows remain only as inactive entries.
Status Store::save_locations(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::vector<std::string> old_items;
    for (const Location& l : locations(false)) old_items.push_back(l.name + "(" + l.short_name + ")");
    std::vector<std::string> new_items;
    for (const auto& [name, short_name] : pairs) new_items.push_back(name + "(" + short_name + ")");
    return with_file_in_use_text(*db_, "위치 목록 저장 안 됨", sql::in_transaction(*db_, [&]() -> Status {
        if (auto st = db_->run("UPDATE locations SET active=0"); !st) return st;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            auto st = db_->run("INSERT INTO locations(name, short, sort, active) VALUES(?1,?2,?3,1)",
                              {sql::text(pairs[i].first), sql::text(pairs[i].second),
                               sql::integer(static_cast<std::int64_t>(i))});
            if (!st) return st;
        }
        return write_audit(kWhoAdmin, "설정 변경", std::nullopt, join(old_items, ", "), join(new_items, ", "),
                           "위치 목록");
    }));
}

// Only active reasons are read, ordered by sort then id. Unreadable names are skipped.
std::vector<std::string> Store::full_reasons() {
    std::vector<std::string> out;
    auto st = db_->prepare("SELECT name FROM full_reasons WHERE active=1 ORDER BY sort, id");
    if (!st) return out;
    for (;;) {
        auto row = st->step();
        if (!row || !*row) break;
        if (auto name = st->column_text(0)) out.push_back(std::move(*name));
    }
    return out;
}

// Follows the same pattern as save_locations: the before text is read first, then every reason is
// deactivated and the names are inserted as active rows in vector order, with one audit row in the
// same transaction.
Status Store::save_full_reasons(const std::vector<std::string>& names) {
    const std::string before = join(full_reasons(), ", ");
    return with_file_in_use_text(*db_, "사유 목록 저장 안 됨", sql::in_transaction(*db_, [&]() -> Status {
        if (auto st = db_->run("UPDATE full_reasons SET active=0"); !st) return st;
        for (std::size_t i = 0; i < names.size(); ++i) {
            auto st = db_->run("INSERT INTO full_reasons(name, sort, active) VALUES(?1,?2,1)",
                              {sql::text(names[i]), sql::integer(static_cast<std::int64_t>(i))});
            if (!st) return st;
        }
        return write_audit(kWhoAdmin, "설정 변경", std::nullopt, before, join(names, ", "), "전액 할인 사유");
    }));
}

}  // namespace pomi
