/*
 * Checks the store settings: per-store fee policies with their discount kinds, store visibility
 * and color, and the lists of locations and full-discount reasons. Each save replaces the whole
 * list and keeps the replaced rows as inactive. It also writes one audit row with before and after
 * text, either from describe_policy or a joined list. A refused insert or update must undo the
 * change and its audit row together. Hand-edited values are read with care: negative fees become
 * 0, unknown modes read as Minutes, and color keeps its low 32 bits.
 */
#include "core/src/plate.h"
#include "store/policy_text.h"
#include "store_fixture.h"

namespace pomi::test {
namespace {

class ConfigTest : public StoreTest {
protected:
    // Returns the first row the log gives for the fixture's day; at(0) throws when nothing was
    // written that day, which fails the test.
    AuditLogRow last_audit() { return s().audit_log("2026-11-22", "2026-11-22").at(0); }
};

TEST(DescribePolicy, FillsTheOneLineTemplate) {
    EXPECT_EQ(describe_policy(default_stores()[0]),
              "공예관 기본 30분 2000원 · 30분마다 2000원 · 유예 3분 · 무료 0분 · 기본 안 깎음 끔 · 할인 [업무협의=전액, 확인증=입력]");
    // Fields run name, base minutes, base fee, unit minutes, unit fee, grace minutes, free
    // minutes, the flag shown as 켬 when true, and the kinds. describe_policy prints the negative
    // base minutes as -1 without clamping.
    FeePolicy p{"x", -1, 0, 0, 0, 0, 10, true, {{"권", DiscountMode::Minutes, 30}}};
    EXPECT_EQ(describe_policy(p), "x 기본 -1분 0원 · 0분마다 0원 · 유예 0분 · 무료 10분 · 기본 안 깎음 켬 · 할인 [권=30분]");
    p.discounts.clear();
    // An empty kind list still prints its brackets.
    EXPECT_TRUE(describe_policy(p).ends_with("할인 []"));
}

// Fee columns below 0 (a file edited by hand) are read as 0: the store stays
// listed, and no stay is priced or saved below 0원.
TEST_F(ConfigTest, NegativeFeeColumnsReadAsZeroSoNoFeeIsNegative) {
    // Every fee column of store 1 is negative; reading the row clamps all six to 0.
    exec("UPDATE stores SET base_min=-30, base_fee=-1000, unit_min=-10, unit_fee=-500, grace_min=-3, free_min=-1 "
         "WHERE id=1");
    const std::optional<StoreRow> row = s().store_by_id(1);
    ASSERT_TRUE(row.has_value());
    const FeePolicy& p = row->policy;
    EXPECT_EQ((std::vector<std::int64_t>{p.base_min, p.base_fee, p.unit_min, p.unit_fee, p.grace_min, p.free_min}),
              (std::vector<std::int64_t>{0, 0, 0, 0, 0, 0}));

    // A two-hour stay under the clamped policy is priced at 0, and no fee column in parks is
    // stored below 0.
    auto id = s().insert_entry("1234", "", *row, "", "2026-11-22 08:00:00");
    ASSERT_TRUE(id.has_value()) << id.error().text();
    ExitRequest req;
    req.out_at = "2026-11-22 10:00:00";
    req.store = *row;
    auto fee = s().settle_exit(*s().park_by_id(*id), req, "출차");
    ASSERT_TRUE(fee.has_value()) << fee.error().text();
    EXPECT_EQ(fee->fee_after, 0);
    EXPECT_EQ(count("SELECT min(fee_base, fee_before, fee_after) FROM parks"), 0);
}

TEST_F(ConfigTest, SavingAPolicyReplacesItsKindsAndKeepsTheOldRowsInactive) {
    StoreRow craft = *s().store_by_id(1);
    const std::string before = describe_policy(craft.policy);
    FeePolicy p = craft.policy;
    p.name = "공예관 \"새\"";
    p.base_fee = 2500;
    p.discounts = {{"c", DiscountMode::Input, 0}, {"a", DiscountMode::Full, 0}, {"b", DiscountMode::Minutes, 30}};
    // Saving an existing store returns its id. It audits the old and new one-line descriptions,
    // with the policy name as the reason.
    ASSERT_EQ(s().save_store(1, p, 0x112233).value(), 1);
    EXPECT_EQ(last_audit(), (AuditLogRow{"2026-11-22 10:00:00", "관리자", "요금 정책 저장", "", before,
                                         describe_policy(p), p.name}));
    // The default store had 2 kinds. The first save deactivated them and added 3; this save
    // deactivates those 3 and adds b. That leaves 2 + 3 = 5 inactive rows.
    p.discounts = {p.discounts[2]};
    ASSERT_TRUE(s().save_store(1, p, 0x112233).has_value());
    const StoreRow saved = *s().store_by_id(1);
    // The read-back policy equals what was saved, quotes in the name included, and the color is
    // kept.
    EXPECT_EQ(saved.policy, p);
    EXPECT_EQ(saved.color, 0x112233u);
    EXPECT_EQ(count("SELECT count(*) FROM discount_kinds WHERE store_id=1 AND active=0"), 5);

    // Reordering follows the order given.
    p.discounts = {{"z", DiscountMode::Minutes, 10}, {"y", DiscountMode::Minutes, 20}};
    ASSERT_TRUE(s().save_store(1, p, 0).has_value());
    EXPECT_EQ(s().store_by_id(1)->policy.discounts, p.discounts);
}

TEST_F(ConfigTest, NewStoresTakeTheNextSortAndKindsReadTheirMode) {
    FeePolicy p{"새 매장", 10, 1000, 10, 500, 0, 0, false, {{"권", DiscountMode::Minutes, 30}}};
    // A null id inserts a new store. With the three fixture stores present it gets sort 3 and
    // starts active, and its audit row has no before text.
    auto id = s().save_store(std::nullopt, p, 0xFFFFFF);
    ASSERT_TRUE(id.has_value());
    const StoreRow row = *s().store_by_id(*id);
    EXPECT_EQ(row.sort, 3);
    EXPECT_TRUE(row.active);
    EXPECT_EQ(last_audit().before, "");

    // Mode text the reader does not recognize, here uppercase FULL and then an empty string, falls
    // back to Minutes.
    exec("UPDATE discount_kinds SET mode='FULL' WHERE store_id=" + std::to_string(*id));
    EXPECT_EQ(s().store_by_id(*id)->policy.discounts.at(0).mode, DiscountMode::Minutes);
    exec("UPDATE discount_kinds SET mode='' WHERE store_id=" + std::to_string(*id));
    EXPECT_EQ(s().store_by_id(*id)->policy.discounts.at(0).mode, DiscountMode::Minutes);

    // With no stores left, the next sort starts at 1.
    exec("DELETE FROM stores");
    auto first = s().save_store(std::nullopt, p, 0);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(s().store_by_id(*first)->sort, 1);
}

TEST_F(ConfigTest, HidingAndShowingStores) {
    // stores(false) drops hidden stores and stores(true) keeps them. store_by_id still finds a
    // hidden store, with active false.
    ASSERT_TRUE(s().set_store_active(2, false).has_value());
    EXPECT_EQ(s().stores(false).size(), 2u);
    EXPECT_EQ(s().stores(true).size(), 3u);
    ASSERT_TRUE(s().store_by_id(2).has_value());
    EXPECT_FALSE(s().store_by_id(2)->active);
    EXPECT_EQ(last_audit().what, "매장 숨김");
    ASSERT_TRUE(s().set_store_active(2, true).has_value());
    EXPECT_EQ(last_audit().what, "매장 다시 보이기");
    EXPECT_EQ(s().stores(false).size(), 3u);
    // An id with no store still succeeds. It writes an audit row with empty before and after text
    // and the id as the reason.
    ASSERT_TRUE(s().set_store_active(77, false).has_value());  // no such store: the row is still written
    EXPECT_EQ(last_audit(), (AuditLogRow{"2026-11-22 10:00:00", "관리자", "매장 숨김", "", "", "", "77"}));
    EXPECT_FALSE(s().store_by_id(77).has_value());
    // 2^32 + 255 is read into the 32-bit color as 255.
    exec("UPDATE stores SET color=4294967296+255 WHERE id=1");  // the low 32 bits count
    EXPECT_EQ(s().store_by_id(1)->color, 255u);
}

TEST_F(ConfigTest, StoreShownOrHiddenOnlyWhenSavedWithItsAuditRow) {
    const auto rows_before = count("SELECT count(*) FROM audit");
    struct Case {
        const char* what;
        const char* breaks;
        const char* error;
    };
    // A refusal on either side, the stores update or the audit insert, must undo both writes.
    const Case cases[] = {
        {"the change refused",
         "CREATE TRIGGER refuse BEFORE UPDATE ON stores BEGIN SELECT RAISE(ABORT, 'stores locked'); END",
         "stores locked"},
        {"the audit row refused",
         "CREATE TRIGGER refuse BEFORE INSERT ON audit BEGIN SELECT RAISE(ABORT, 'audit locked'); END",
         "audit locked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec(c.breaks);
        auto hidden = s().set_store_active(2, false);
        ASSERT_FALSE(hidden.has_value());
        // Here the SQLite message comes back without a prefix, unlike a failed closing.
        EXPECT_EQ(hidden.error().text(), c.error);
        EXPECT_TRUE(s().store_by_id(2)->active);
        EXPECT_EQ(count("SELECT count(*) FROM audit"), rows_before);
        EXPECT_FALSE(db().in_transaction());
        exec("DROP TRIGGER refuse");
    }
}

TEST_F(ConfigTest, LocationAndReasonListsAreReplacedWhole) {
    // Two locations replace the five defaults, and the second gets sort 1. locations(true) holds 7
    // because the five old rows stay as inactive.
    ASSERT_TRUE(s().save_locations({{"지하 1층", "B1"}, {"옥상", "옥"}}).has_value());
    const auto locs = s().locations(false);
    ASSERT_EQ(locs.size(), 2u);
    EXPECT_EQ(locs[0].short_name, "B1");
    EXPECT_EQ(locs[1].sort, 1);
    EXPECT_EQ(s().locations(true).size(), 7u);
    // The audit text lists each location as name(short), joined by commas, both before and after.
    EXPECT_EQ(last_audit(), (AuditLogRow{"2026-11-22 10:00:00", "관리자", "설정 변경", "",
                                         "공예관(공), 공예관 외부(공외), 보안실(보), 공영주차장(공영), 지하주차장(지하)",
                                         "지하 1층(B1), 옥상(옥)", "위치 목록"}));
    // An empty list is accepted; it leaves no active location and an empty after text.
    ASSERT_TRUE(s().save_locations({}).has_value());
    EXPECT_TRUE(s().locations(false).empty());
    EXPECT_EQ(last_audit().after, "");

    // Full-discount reasons are replaced the same way; the audit keeps the four previous reasons
    // as before text.
    ASSERT_TRUE(s().save_full_reasons({"단골", "기타"}).has_value());
    EXPECT_EQ(s().full_reasons(), (std::vector<std::string>{"단골", "기타"}));
    EXPECT_EQ(last_audit().before, "잘못 입차, 처리 누락, 사장 지시, 기타");
    EXPECT_EQ(last_audit().reason, "전액 할인 사유");
}

TEST_F(ConfigTest, FailedSavesChangeNothingAndWriteNoAuditRow) {
    // Each trigger refuses only rows named bad, so every save fails at its second item, after the
    // first was already inserted.
    exec("CREATE TRIGGER refuse_kind BEFORE INSERT ON discount_kinds WHEN NEW.name='bad' "
         "BEGIN SELECT RAISE(ABORT, 'kind refused'); END;"
         "CREATE TRIGGER refuse_loc BEFORE INSERT ON locations WHEN NEW.name='bad' "
         "BEGIN SELECT RAISE(ABORT, 'location refused'); END;"
         "CREATE TRIGGER refuse_reason BEFORE INSERT ON full_reasons WHEN NEW.name='bad' "
         "BEGIN SELECT RAISE(ABORT, 'reason refused'); END;");
    // The snapshots include inactive rows, so a leftover deactivation or insert would show up as a
    // difference.
    const auto stores_before = s().stores(true);
    const auto locs_before = s().locations(true);
    const auto reasons_before = s().full_reasons();
    const std::int64_t audit_rows = count("SELECT count(*) FROM audit");

    FeePolicy p = stores_before[0].policy;
    p.name = "바뀜";
    p.discounts = {{"ok", DiscountMode::Full, 0}, {"bad", DiscountMode::Full, 0}};
    // Updating store 1 and creating a new store both fail on the bad kind.
    EXPECT_EQ(s().save_store(1, p, 0).error().text(), "kind refused");
    EXPECT_EQ(s().save_store(std::nullopt, p, 0).error().text(), "kind refused");
    EXPECT_EQ(s().save_locations({{"ok", "o"}, {"bad", "b"}}).error().text(), "location refused");
    EXPECT_EQ(s().save_full_reasons({"ok", "bad"}).error().text(), "reason refused");

    EXPECT_EQ(s().stores(true), stores_before);
    EXPECT_EQ(s().locations(true), locs_before);
    EXPECT_EQ(s().full_reasons(), reasons_before);
    // Still 4 kinds, so neither the ok kinds nor any deactivation survived the failed saves.
    EXPECT_EQ(count("SELECT count(*) FROM discount_kinds"), 4);
    EXPECT_EQ(count("SELECT count(*) FROM audit"), audit_rows);
    EXPECT_FALSE(db().in_transaction());
}

}  // namespace
}  // namespace pomi::test
