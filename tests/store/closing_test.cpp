/*
 * Checks closing a business day. close_day, when asked to hand over, marks cars still parked on or
 * before the day as handed over. It writes a numbered closings row with per-store totals JSON and
 * one audit line. A second closing of the same day adds a new version instead of replacing the
 * first. A failure, whether a trigger refusal or unreadable totals, must leave statuses, closings,
 * the audit log and the transaction state as they were. The helpers read statuses, closing audit
 * lines and stored totals back for comparison.
 */
#include "park_rows.h"
#include "store_fixture.h"

namespace pomi::test {
namespace {

constexpr const char* kDay = "2026-12-11";

class ClosingTest : public StoreTest {
protected:
    std::int64_t add(ParkRow r) { return insert_park_row(db(), r); }
    std::string status_of(std::int64_t id) {
        auto p = s().park_by_id(id);
        // Falls back to "gone" when park_by_id finds no record, so a missing row shows as a plain
        // mismatch.
        return p ? park_status_text(p->status) : "gone";
    }
    std::vector<std::string> closing_audit() {
        std::vector<std::string> out;
        for (const AuditLogRow& row : s().audit_log("2026-01-01", "2026-12-31"))
            if (row.what == "영업 마감" || row.what == "마감 다시 확정") out.insert(out.begin(), row.what + ": " + row.after);
        return out;
    }
    std::string totals_json_of(std::int64_t version) {
        auto st = db().prepare("SELECT totals_json FROM closings WHERE from_date=?1 AND version=?2");
        EXPECT_TRUE(st && st->bind(1, std::string_view(kDay)) && st->bind(2, version));
        // A missing version gives "none" and a NULL column gives "?", so either one fails the
        // comparison instead of the read.
        if (!st || !st->step().value_or(false)) return "none";
        return st->column_text(0).value_or("?");
    }
};

TEST_F(ClosingTest, ClosingTwiceHandsOverAndKeepsBothVersions) {
    set_now("2026-12-11 22:00:00");
    ParkRow paid;  // 52000 won received for the day
    paid.in_at = "2026-12-11 09:00:00";
    paid.out_at = "2026-12-11 18:00:00";
    paid.fee_before = paid.fee_after = 52000;
    add(paid);
    const auto today_a = add(parked("2026-12-11 10:00:00", "1111"));
    const auto today_b = add(parked("2026-12-11 11:00:00", "2222"));
    const auto earlier = add(parked("2026-12-09 08:00:00", "3333"));   // left from an earlier day
    const auto tomorrow = add(parked("2026-12-12 07:00:00", "4444"));  // entered after the closed day

    // Three records go to handover: today_a, today_b and the car left from 12-09. The car that
    // entered on 12-12 is after the closed day and stays in.
    auto first = s().close_day(kDay, true);
    ASSERT_TRUE(first.has_value()) << first.error().text();
    EXPECT_EQ(*first, (DayClosed{1, 3}));
    EXPECT_EQ(status_of(today_a), "handover");
    EXPECT_EQ(status_of(earlier), "handover");
    EXPECT_EQ(status_of(tomorrow), "in");
    // The closing records 52000 from the one paid car. Its last field, 2, is the handover count
    // the audit line repeats.
    EXPECT_EQ(s().last_closing(kDay), (ClosingInfo{1, "2026-12-11 22:00:00", 52000, 2}));

    // The security office's ledger amount for one car of the day, entered later.
    exec("UPDATE parks SET status='out', corrected=1, out_at='2026-12-11 23:00:00', biz_out=biz_in, "
         "fee_before=7000, fee_after=6000, discount_amt=1000 WHERE id=" + std::to_string(today_b));
    set_now("2026-12-12 09:00:00");
    // today_b is now out with fee_after 6000, so the total is 52000 + 6000 = 58000 and the
    // handover count becomes 1. No status changes, because the handed-over cars are no longer in
    // and the 12-12 car is after the day.
    auto second = s().close_day(kDay, true);
    ASSERT_TRUE(second.has_value()) << second.error().text();
    EXPECT_EQ(*second, (DayClosed{2, 0}));
    EXPECT_EQ(s().last_closing(kDay), (ClosingInfo{2, "2026-12-12 09:00:00", 58000, 1}));
    // Both versions stay in closings; the second does not overwrite the first.
    EXPECT_EQ(count("SELECT count(*) FROM closings WHERE from_date='2026-12-11'"), 2);
    EXPECT_EQ(status_of(tomorrow), "in");

    EXPECT_EQ(closing_audit(), (std::vector<std::string>{
                                   "영업 마감: 2026-12-11 1판 · 받은 돈 52000원 · 보안실 인계 2대",
                                   "마감 다시 확정: 2026-12-11 2판 · 받은 돈 58000원 · 보안실 인계 1대"}));
    // Totals list every store, even one with no cars. Version 1 has 1 out car at 52000. Version 2
    // has 2 out cars at 58000, with today_b's 1000 discount.
    EXPECT_EQ(totals_json_of(1), R"([["공예관",1,52000,0],["패션",0,0,0],["외부주차",0,0,0]])");
    EXPECT_EQ(totals_json_of(2), R"([["공예관",2,58000,1000],["패션",0,0,0],["외부주차",0,0,0]])");
}

TEST_F(ClosingTest, WithoutHandOverNothingChangesStatus) {
    const auto car = add(parked("2026-12-11 10:00:00"));
    auto closed = s().close_day(kDay, false);
    ASSERT_TRUE(closed.has_value());
    EXPECT_EQ(*closed, (DayClosed{1, 0}));
    EXPECT_EQ(status_of(car), "in");
}

TEST_F(ClosingTest, FailureLeavesNoCarHandedOverAndNoTransactionOpen) {
    const auto car = add(parked("2026-12-11 10:00:00"));
    // The trigger makes the closings insert fail, so any handover made earlier in the same call
    // has to be rolled back.
    exec("CREATE TRIGGER refuse BEFORE INSERT ON closings BEGIN SELECT RAISE(ABORT, 'closing refused'); END");
    auto closed = s().close_day(kDay, true);
    ASSERT_FALSE(closed.has_value());
    // The error puts a fixed prefix before the SQLite message.
    EXPECT_EQ(closed.error().text(), "마감 안 됨: closing refused");  // says that the day was not closed
    EXPECT_EQ(status_of(car), "in");
    EXPECT_FALSE(db().in_transaction());
    EXPECT_TRUE(closing_audit().empty());

    exec("DROP TRIGGER refuse");
    auto again = s().close_day(kDay, true);
    ASSERT_TRUE(again.has_value());
    // Version 1 again, so the failed attempt used up no version number; the one parked car is
    // handed over now.
    EXPECT_EQ(*again, (DayClosed{1, 1}));
}

TEST_F(ClosingTest, UnreadableTotalsFailTheClosingAndWriteNothing) {
    ParkRow paid;
    paid.in_at = "2026-12-11 09:00:00";
    paid.out_at = "2026-12-11 18:00:00";
    add(paid);
    const auto car = add(parked("2026-12-11 10:00:00"));
    struct Case {
        const char* what;
        const char* breaks;
        const char* mends;
    };
    // Each case breaks the totals read in a different way and pairs it with the statement that
    // restores the schema. The third swaps stores for a view whose name for id 2 evaluates
    // json('{'). That raises only when that row is stepped, after store 1 was already read.
    const Case cases[] = {
        {"no stores table", "ALTER TABLE stores RENAME TO stores_gone", "ALTER TABLE stores_gone RENAME TO stores"},
        {"a column of the records gone", "ALTER TABLE parks RENAME COLUMN fee_after TO fee_gone",
         "ALTER TABLE parks RENAME COLUMN fee_gone TO fee_after"},
        // The statement runs and fails at the second store, after the first was read.
        {"a store row that fails while read",
         "ALTER TABLE stores RENAME TO stores_real; CREATE VIEW stores AS SELECT id, sort, active, "
         "CASE WHEN id=2 THEN json('{') ELSE name END AS name FROM stores_real",
         "DROP VIEW stores; ALTER TABLE stores_real RENAME TO stores"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each failed close must leave the car in, with no closings row, no audit line and no open
        // transaction. Otherwise the mend and the next case would run against a half-written
        // state.
        exec(c.breaks);
        auto closed = s().close_day(kDay, true);
        ASSERT_FALSE(closed.has_value());
        EXPECT_EQ(closed.error().text(), kClosingTotalsUnread);
        EXPECT_EQ(count("SELECT count(*) FROM parks WHERE status='in' AND id=" + std::to_string(car)), 1);
        EXPECT_EQ(count("SELECT count(*) FROM closings"), 0);
        EXPECT_TRUE(closing_audit().empty());
        EXPECT_FALSE(db().in_transaction());
        exec(c.mends);
    }
    // With the schema mended the same day closes normally, so nothing the failures left behind
    // blocks a later closing.
    auto closed = s().close_day(kDay, true);
    ASSERT_TRUE(closed.has_value()) << closed.error().text();
    EXPECT_EQ(s().last_closing(kDay)->total_after, 4000);
}

TEST_F(ClosingTest, TotalsJsonEscapesNamesAndIsEmptyWithoutStores) {
    EXPECT_EQ(closing_totals_json({}), "[]");
    std::vector<StoreSummary> rows(2);
    rows[0].name = "공예관";
    rows[0].out_cnt = 3;
    rows[0].fee_after = 6000;
    rows[0].discount_amt = 2000;
    // The second name mixes a quote, a backslash, a tab, a newline, a 0x01 control byte and a lone
    // 0xFF byte that is not valid UTF-8.
    rows[1].name = std::string("a\"b\\c\td\ne\x01") + "\xff";
    rows[1].fee_after = -5;
    EXPECT_EQ(closing_totals_json(rows),
              "[[\"공예관\",3,6000,2000],[\"a\\\"b\\\\c\\td\\ne\\u0001\xEF\xBF\xBD\",0,-5,0]]");

    // With no stores the closing still succeeds, storing an empty array and a total of 0.
    exec("DELETE FROM stores");
    auto closed = s().close_day(kDay, true);
    ASSERT_TRUE(closed.has_value());
    EXPECT_EQ(totals_json_of(1), "[]");
    EXPECT_EQ(s().last_closing(kDay)->total_after, 0);
}

}  // namespace
}  // namespace pomi::test
