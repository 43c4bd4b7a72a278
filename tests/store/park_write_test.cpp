/*
 * Tests the writes on park records: entry, settlement, typed amounts, corrections, voiding, and
 * what happens when a write fails. Each test calls the store through s(), then checks the stored
 * Park, raw columns read with column(), and the audit trail read with history(). The store's
 * clock, not the typed in_at, stamps created_at and every audit row: an entry typed at 10:00:30 is
 * stamped 10:00:00. Records come from enter(), settled with requests from exit_at(), and every
 * later call gets the Park read back after the previous write.
 */
#include "store/policy_text.h"
#include "store_fixture.h"

namespace pomi::test {
namespace {

class ParkWriteTest : public StoreTest {
protected:
    // Returns the first store from s().stores(true) whose policy name matches. On a miss it adds a
    // non-fatal failure and returns a default StoreRow, so the test goes on and fails at a later
    // check.
    StoreRow store_named(const std::string& name) {
        for (StoreRow& r : s().stores(true))
            if (r.policy.name == name) return r;
        ADD_FAILURE() << name;
        return {};
    }
    // Enters a car with an empty plate and location "공", then reads the new record back. A failed
    // insert looks up id 0 and yields a default Park.
    Park enter(const std::string& last4 = "3456", const std::string& store = "패션",
               const std::string& in_at = "2026-11-22 10:00:00") {
        auto id = s().insert_entry(last4, "", store_named(store), "공", in_at);
        EXPECT_TRUE(id.has_value()) << (id ? "" : id.error().text());
        return s().park_by_id(id.value_or(0)).value_or(Park{});
    }
    // Only out_at and the store are set, so the request has no discounts, no typed amount and
    // out_manual false: a plain exit.
    ExitRequest exit_at(const std::string& out_at, const std::string& store = "패션") {
        ExitRequest r;
        r.out_at = out_at;
        r.store = store_named(store);
        return r;
    }
    std::vector<ParkHistoryRow> history(std::int64_t id) { return s().park_history(id); }
    // Reads one column of one record as text: "NULL" for SQL NULL, otherwise the text value,
    // otherwise the integer as a string, or "-999" when there is neither. col is pasted into the
    // SQL, so it must be a bare column name.
    std::string column(std::int64_t id, const std::string& col) {
        auto st = db().prepare("SELECT " + col + " FROM parks WHERE id=?1");
        EXPECT_TRUE(st && st->bind(1, id));
        EXPECT_TRUE(st->step().value_or(false));
        if (st->column_is_null(0)) return "NULL";
        if (auto t = st->column_text(0)) return *t;
        return std::to_string(st->column_int(0).value_or(-999));
    }
    // Every row of parks and audit as text, to compare whole databases.
    std::string dump() {
        // Each table is read in id order, so two dumps are equal only when every row and column is
        // the same; tables beyond parks and audit are included.
        std::string out;
        for (const char* q : {"SELECT * FROM parks ORDER BY id", "SELECT * FROM audit ORDER BY id",
                              "SELECT * FROM stores ORDER BY id", "SELECT * FROM discount_kinds ORDER BY id",
                              "SELECT * FROM locations ORDER BY id", "SELECT * FROM full_reasons ORDER BY id"}) {
            auto st = db().prepare(q);
            while (st && st->step().value_or(false)) {
                for (int i = 0; i < st->column_count(); ++i) {
                    // A column with text wins; the integer fallback is used only when column_text
                    // gives no value.
                    out += st->column_is_null(i) ? "NULL" : st->column_text(i).value_or(
                                                                std::to_string(st->column_int(i).value_or(0)));
                    out += '|';
                }
                out += '\n';
            }
        }
        return out;
    }
};

// A leading and trailing space is cut from the plate, store_id_in starts equal to store_id, and
// biz_in is the date part of in_at.
TEST_F(ParkWriteTest, EntryStoresTrimmedPlateAndItsAuditRow) {
    auto id = s().insert_entry("3456", "  12가 3456 ", store_named("공예관"), "공외", "2026-11-22 10:00:30");
    ASSERT_TRUE(id.has_value());
    const Park p = *s().park_by_id(*id);
    EXPECT_EQ(p.plate, "12가 3456");
    EXPECT_EQ(p.status, ParkStatus::In);
    EXPECT_EQ(p.store_id_in, p.store_id);
    EXPECT_EQ(p.biz_in, "2026-11-22");
    EXPECT_EQ(column(*id, "created_at"), "2026-11-22 10:00:00");
    EXPECT_FALSE(p.edited);
    const auto h = history(*id);
    ASSERT_EQ(h.size(), 1u);
    // Fields are: time, action, before, after, reason. The after text joins plate, store, location
    // and typed in_at with " · ".
    EXPECT_EQ(h[0], (ParkHistoryRow{"2026-11-22 10:00:00", "입차", "", "12가 3456 · 공예관 · 공외 · 2026-11-22 10:00:30", ""}));

    struct Case {
        const char* plate;
        const char* loc;
        const char* in_at;
        const char* want_plate;
        const char* want_biz;
        const char* want_after;
        const char* want_reason;
    };
    // Case 1: an empty plate falls back to last4, and 10:00:59 is still in the clock's minute, so
    // no reason is written. Case 2: blanks including the ideographic space U+3000 also fall back
    // to last4, and 09:59:00 is outside that minute, so the audit row gets "입차 시각 직접 지정". Case 3:
    // "2026-11" is too short for a date, so biz_in is empty while the text is still stored.
    const Case cases[] = {
        {"", "", "2026-11-22 10:00:59", "3456", "2026-11-22", "3456 · 공예관 ·  · 2026-11-22 10:00:59", ""},
        {" \u3000", "공", "2026-11-22 09:59:00", "3456", "2026-11-22", "3456 · 공예관 · 공 · 2026-11-22 09:59:00",
         "입차 시각 직접 지정"},
        {"x", "", "2026-11", "x", "", "x · 공예관 ·  · 2026-11", "입차 시각 직접 지정"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in_at);
        auto n = s().insert_entry("3456", c.plate, store_named("공예관"), c.loc, c.in_at);
        ASSERT_TRUE(n.has_value());
        const Park q = *s().park_by_id(*n);
        EXPECT_EQ(q.plate, c.want_plate);
        EXPECT_EQ(q.biz_in, c.want_biz);
        // Each case is a new record, so its first history row is its own entry row.
        EXPECT_EQ(history(*n).at(0).after, c.want_after);
        EXPECT_EQ(history(*n).at(0).reason, c.want_reason);
    }
}

// 08:00 to 10:00 gives 120 minutes. Under the 패션 policy checked below (5000 for 60 minutes, then
// 1000 per 10 minutes), that is 5000 + 6 × 1000 = 11000 before discounts.
TEST_F(ParkWriteTest, SettleWritesEveryColumnAsComputed) {
    const Park in = enter("3456", "패션", "2026-11-22 08:00:00");
    set_now("2026-11-22 10:00:00");
    ExitRequest req = exit_at("2026-11-22 10:00:00");
    req.discounts = {{"할인권 1시간", false, 60}, {"할인권 1시간", false, 60}, {"확인증", false, 15}};
    // The last argument is the action label; it becomes the "what" of the audit row.
    auto fee = s().settle_exit(in, req, "출차");
    ASSERT_TRUE(fee.has_value()) << fee.error().text();

    const StoreRow fashion = store_named("패션");
    // compute_fee on the same policy, minutes and discounts must give the whole FeeResult that
    // settle_exit returned.
    const FeeResult want = compute_fee(fashion.policy, 120, req.discounts);
    EXPECT_EQ(*fee, want);
    EXPECT_EQ(want.fee_before, 11000);
    EXPECT_EQ(want.fee_after, 5000);

    const Park p = *s().park_by_id(in.id);
    EXPECT_EQ(p.status, ParkStatus::Out);
    EXPECT_EQ(p.out_at, "2026-11-22 10:00:00");
    EXPECT_EQ(p.biz_out, "2026-11-22");
    EXPECT_FALSE(p.out_manual);
    EXPECT_EQ(p.park_min, 120);
    EXPECT_EQ(p.fee_base, want.fee_base);
    EXPECT_EQ(p.fee_extra, want.fee_extra);
    EXPECT_EQ(p.fee_before, want.fee_before);
    // 60 + 60 + 15 = 135 discount minutes. Duplicate sheets each count; 6000 is fee_before 11000
    // minus fee_after 5000.
    EXPECT_EQ(p.discount_min, 135);
    EXPECT_EQ(p.discount_amt, 6000);
    EXPECT_EQ(p.fee_after, 5000);
    EXPECT_FALSE(p.full_discount);
    EXPECT_EQ(p.discounts, req.discounts);
    EXPECT_FALSE(p.edited);
    EXPECT_FALSE(p.corrected);
    // The stored fee is the fee of the stored minutes and policy.
    EXPECT_EQ(compute_fee(fashion.policy, p.park_min, p.discounts).fee_after, p.fee_after);
    EXPECT_EQ(column(in.id, "discounts"),
              R"([{"name":"할인권 1시간","full":false,"minutes":60},{"name":"할인권 1시간","full":false,"minutes":60},)"
              R"({"name":"확인증","full":false,"minutes":15}])");
    // A copy of the store's policy is written with the record; the correction test shows it
    // survives a revert.
    EXPECT_EQ(column(in.id, "policy_json"),
              R"({"name":"패션","base_min":60,"base_fee":5000,"unit_min":10,"unit_fee":1000,"grace_min":3,)"
              R"("free_min":0,"base_always":true,"discounts":[{"name":"할인권 1시간","mode":"minutes","minutes":60}]})");
    EXPECT_EQ(column(in.id, "closed_at"), "2026-11-22 10:00:00");
    EXPECT_EQ(column(in.id, "pay_method"), "");

    const auto h = history(in.id);
    ASSERT_EQ(h.size(), 2u);
    // Before is the previous state ("주차 중"). After is store · minutes · fee before → after,
    // followed by the sheets in request order.
    EXPECT_EQ(h[1], (ParkHistoryRow{"2026-11-22 10:00:00", "출차", "주차 중",
                                    "패션 · 120분 · 11000원 → 5000원 · 할인[할인권 1시간 60분, 할인권 1시간 60분, 확인증 15분]",
                                    ""}));
}

TEST_F(ParkWriteTest, TypedAmountReplacesTheAmountCollected) {
    const struct {
        std::int64_t amount;
        std::int64_t fee_after, discount_amt;
    } cases[] = {{-500, 0, 11000}, {3000, 3000, 8000}, {20000, 20000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        // A fresh record per case, so one typed amount cannot affect the next.
        const Park in = enter("3456", "패션", "2026-11-22 08:00:00");
        ExitRequest req = exit_at("2026-11-22 10:00:00");
        req.amount = c.amount;
        auto fee = s().settle_exit(in, req, "출차");
        ASSERT_TRUE(fee.has_value());
        const Park p = *s().park_by_id(in.id);
        EXPECT_EQ(p.fee_before, 11000);
        EXPECT_EQ(p.fee_after, c.fee_after);
        EXPECT_EQ(p.discount_amt, c.discount_amt);
        EXPECT_EQ(fee->fee_after, c.fee_after);
        EXPECT_TRUE(p.edited);  // a typed amount is never a plain exit
    }
}

TEST_F(ParkWriteTest, EachKindOfSettlementLeavesItsAuditRows) {
    // A full discount under another store with a typed time.
    const Park a = enter("1111", "공예관", "2026-11-22 08:00:00");
    // Entered under 공예관, left under 패션 at a typed 09:10. That is 70 minutes, so 5000 + 1 × 1000 =
    // 6000, and the full-discount sheet brings it to 0.
    ExitRequest req = exit_at("2026-11-22 09:10:00", "패션");
    req.out_manual = true;
    req.reason = "늦게 누름";
    req.full_reason = "사장 지시";
    req.discounts = {{"전액 할인(사장 지시)", true, 0}, {"할인권 1시간", false, 60}};
    ASSERT_TRUE(s().settle_exit(a, req, "출차").has_value());
    auto h = history(a.id);
    // Entry plus four rows in a fixed order: exit, store change, typed exit time, full discount. A
    // full sheet shows "(전액)" in place of minutes.
    ASSERT_EQ(h.size(), 5u);
    EXPECT_EQ(h[1], (ParkHistoryRow{"2026-11-22 10:00:00", "출차", "주차 중",
                                    "패션 · 70분 · 6000원 → 0원 · 할인[전액 할인(사장 지시)(전액), 할인권 1시간 60분]",
                                    "늦게 누름"}));
    EXPECT_EQ(h[2], (ParkHistoryRow{"2026-11-22 10:00:00", "출차 때 매장 변경", "공예관", "패션", ""}));
    // Before is the clock time the exit would have had; after is the typed time, with the
    // request's reason.
    EXPECT_EQ(h[3], (ParkHistoryRow{"2026-11-22 10:00:00", "출차 시각 지정", "2026-11-22 10:00:00",
                                    "2026-11-22 09:10:00", "늦게 누름"}));
    EXPECT_EQ(h[4], (ParkHistoryRow{"2026-11-22 10:00:00", "전액 할인", "6000", "0", "사장 지시"}));
    Park p = *s().park_by_id(a.id);
    EXPECT_TRUE(p.edited);
    EXPECT_TRUE(p.full_discount);
    EXPECT_EQ(p.full_reason, "사장 지시");
    EXPECT_EQ(p.store_id, store_named("패션").id);
    EXPECT_EQ(p.store_id_in, store_named("공예관").id);

    // Settled again under a third store: the old name and amount, no store-change row.
    ASSERT_TRUE(s().settle_exit(p, exit_at("2026-11-22 09:10:00", "외부주차"), "다시 정산").has_value());
    h = history(a.id);
    ASSERT_EQ(h.size(), 6u);
    EXPECT_EQ(h[5].what, "다시 정산");
    EXPECT_EQ(h[5].before, "패션 · 0원");
    EXPECT_EQ(h[5].after, "외부주차 · 70분 · 6000원 → 6000원 · 할인[]");

    // A car handed over and corrected days later keeps the business date of its entry.
    const Park b = enter("2222", "공예관", "2026-11-22 18:00:00");
    // Handover has no public write, so the status is set with raw SQL.
    exec("UPDATE parks SET status='handover' WHERE id=" + std::to_string(b.id));
    set_now("2026-11-25 09:00:00");
    ExitRequest corr = exit_at("2026-11-25 09:00:00", "공예관");
    corr.amount = 15000;
    // The typed 15000 makes the record edited. biz_out stays the entry date 2026-11-22, even
    // though the clock says 2026-11-25.
    ASSERT_TRUE(s().settle_exit(*s().park_by_id(b.id), corr, "마감 보정").has_value());
    p = *s().park_by_id(b.id);
    EXPECT_TRUE(p.corrected);
    EXPECT_TRUE(p.edited);
    EXPECT_EQ(p.biz_out, "2026-11-22");
    EXPECT_EQ(p.fee_after, 15000);
    h = history(b.id);
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[1].what, "마감 보정");
    // Before names the handover state as "보안실 인계".
    EXPECT_EQ(h[1].before, "보안실 인계");

    // Settling again keeps the corrected flag.
    ASSERT_TRUE(s().settle_exit(p, exit_at("2026-11-22 20:00:00", "공예관"), "다시 정산").has_value());
    EXPECT_TRUE(s().park_by_id(b.id)->corrected);
}

TEST_F(ParkWriteTest, CorrectionsWriteTheirColumnsAndAuditTexts) {
    const Park in = enter("3333", "공예관", "2026-11-22 09:00:00");
    ASSERT_TRUE(s().settle_exit(in, exit_at("2026-11-22 09:40:00", "공예관"), "출차").has_value());
    Park out = *s().park_by_id(in.id);
    EXPECT_FALSE(out.edited);
    EXPECT_EQ(out.fee_after, 4000);

    // Reverting clears out_at, biz_out, the fee, the sheets and closed_at. It sets edited and
    // keeps the store name and policy_json.
    ASSERT_TRUE(s().revert_to_parked(out, "잘못 누름").has_value());
    Park back = *s().park_by_id(in.id);
    EXPECT_EQ(back.status, ParkStatus::In);
    EXPECT_FALSE(back.out_at.has_value());
    EXPECT_FALSE(back.biz_out.has_value());
    EXPECT_EQ(back.fee_after, 0);
    EXPECT_TRUE(back.discounts.empty());
    EXPECT_TRUE(back.edited);
    EXPECT_EQ(back.store_name, "공예관");
    EXPECT_NE(column(in.id, "policy_json"), "");  // kept
    EXPECT_EQ(column(in.id, "closed_at"), "NULL");

    // The reason of a void also becomes the record's memo.
    ASSERT_TRUE(s().void_entry(back, "잘못 입차").has_value());
    Park voided = *s().park_by_id(in.id);
    EXPECT_EQ(voided.status, ParkStatus::Void);
    EXPECT_EQ(voided.memo, "잘못 입차");

    ASSERT_TRUE(s().revert_to_parked(voided, "다시 들어옴").has_value());
    EXPECT_EQ(s().park_by_id(in.id)->memo, "잘못 입차");  // the memo stays

    Park cur = *s().park_by_id(in.id);
    // Moving in_at across midnight moves biz_in to the new date.
    ASSERT_TRUE(s().set_in_at(cur, "2026-11-21 23:50:00", "시계 틀림").has_value());
    cur = *s().park_by_id(in.id);
    EXPECT_EQ(cur.biz_in, "2026-11-21");
    // Only the current store changes; store_id_in keeps the entry store.
    ASSERT_TRUE(s().set_park_store(cur, store_named("외부주차"), "매장 착각").has_value());
    cur = *s().park_by_id(in.id);
    EXPECT_EQ(cur.store_name, "외부주차");
    EXPECT_EQ(cur.store_id_in, store_named("공예관").id);
    ASSERT_TRUE(s().set_location(cur, "공").has_value());  // the same name still writes a row

    // Before texts join status and amount ("출차 · 4000원", "입차 취소 · 0원"); the location row has no
    // reason.
    std::vector<ParkHistoryRow> want = {
        {"2026-11-22 10:00:00", "출차 취소", "출차 · 4000원", "주차 중", "잘못 누름"},
        {"2026-11-22 10:00:00", "입차 취소", "주차 중", "입차 취소", "잘못 입차"},
        {"2026-11-22 10:00:00", "입차 취소 되돌리기", "입차 취소 · 0원", "주차 중", "다시 들어옴"},
        {"2026-11-22 10:00:00", "입차 시각 고침", "2026-11-22 09:00:00", "2026-11-21 23:50:00", "시계 틀림"},
        {"2026-11-22 10:00:00", "매장 변경", "공예관", "외부주차", "매장 착각"},
        {"2026-11-22 10:00:00", "위치 변경", "공", "공", ""},
    };
    auto h = history(in.id);
    // Entry and exit rows come first, then the six below.
    ASSERT_EQ(h.size(), 8u);
    EXPECT_EQ(std::vector<ParkHistoryRow>(h.begin() + 2, h.end()), want);
}

TEST_F(ParkWriteTest, FailedWritesLeaveTheDatabaseExactlyAsBefore) {
    // The record is entered before the trigger exists, so it has its entry row.
    const Park in = enter("4444", "공예관", "2026-11-22 09:00:00");
    // The audit trail refuses rows: every park write must fail whole.
    exec("CREATE TRIGGER refuse_audit BEFORE INSERT ON audit BEGIN SELECT RAISE(ABORT, 'audit refused'); END;");
    // Taken after the trigger is created, so only the failing writes can change the dump.
    const std::string before = dump();

    ExitRequest req = exit_at("2026-11-22 10:00:00", "공예관");
    // A full-discount sheet, so a successful settlement would also write its full-discount row.
    req.discounts = {{"업무협의", true, 0}};
    auto settled = s().settle_exit(in, req, "출차");
    ASSERT_FALSE(settled.has_value());
    // Settlement and entry errors carry a "저장 실패" prefix; void_entry returns the database message
    // as is.
    EXPECT_EQ(settled.error().text(), "출차 저장 실패: audit refused");
    auto entered = s().insert_entry("5555", "", store_named("공예관"), "", "2026-11-22 10:00:00");
    ASSERT_FALSE(entered.has_value());
    EXPECT_EQ(entered.error().text(), "입차 저장 실패: audit refused");
    EXPECT_EQ(s().void_entry(in, "x").error().text(), "audit refused");
    EXPECT_FALSE(s().revert_to_parked(in, "x").has_value());
    EXPECT_FALSE(s().set_in_at(in, "2026-11-21 09:00:00", "x").has_value());
    EXPECT_FALSE(s().set_park_store(in, store_named("패션"), "x").has_value());
    EXPECT_FALSE(s().set_location(in, "보").has_value());
    EXPECT_EQ(dump(), before);
    // No write leaves a transaction open after its failure.
    EXPECT_FALSE(db().in_transaction());

    // A record update that fails writes no audit row either.
    exec("DROP TRIGGER refuse_audit;"
         "CREATE TRIGGER refuse_update BEFORE UPDATE ON parks BEGIN SELECT RAISE(ABORT, 'locked'); END;");
    const std::string before2 = dump();
    EXPECT_EQ(s().settle_exit(in, req, "출차").error().text(), "출차 저장 실패: locked");
    EXPECT_EQ(dump(), before2);
    EXPECT_FALSE(db().in_transaction());

    // The next write after a failure works normally.
    exec("DROP TRIGGER refuse_update");
    // The same record and request settle once both triggers are gone.
    EXPECT_TRUE(s().settle_exit(in, req, "출차").has_value());
}

// A sheet of a stored kind is settled as the kind says, whatever its minutes
// (a file written before the typed bounds, or a store added through
// insert_store): the car can always leave. Only minutes that were typed, or
// that no stored kind gives, are bounded.
TEST_F(ParkWriteTest, SheetsOfAStoredKindAreSettledAsTheKindSays) {
    // 옛 주차권 grants 200,000 minutes per sheet, above the 100,000 bound on typed minutes; 확인증 takes
    // typed minutes.
    const FeePolicy policy{.name = "옛 매장", .base_min = 30, .base_fee = 1000, .unit_min = 10, .unit_fee = 500,
                           .grace_min = 0, .free_min = 0, .base_always = false,
                           .discounts = {{"옛 주차권", DiscountMode::Minutes, 200'000},
                                         {"확인증", DiscountMode::Input, 0}}};
    ASSERT_TRUE(s().insert_store(policy, 9, 0).has_value());
    const Park in = enter("7777", "옛 매장", "2026-11-22 09:00:00");

    const struct {
        const char* what;
        std::vector<AppliedDiscount> discounts;
        std::optional<std::string> error;
    } cases[] = {
        {"typed minutes above the bound", {{"확인증", false, 100'001}},
         "출차 저장 실패: 확인증: 100,000분까지 넣을 수 있어요"},
        {"a sheet claiming more than its kind gives", {{"옛 주차권", false, 300'000}},
         "출차 저장 실패: 옛 주차권: 100,000분까지 넣을 수 있어요"},
        {"a kind the store does not have", {{"없는 권", false, 200'000}},
         "출차 저장 실패: 없는 권: 100,000분까지 넣을 수 있어요"},
        {"two sheets of the stored kind", {{"옛 주차권", false, 200'000}, {"옛 주차권", false, 200'000}},
         std::nullopt},
    };
    // A failed case leaves the record parked, so every case settles the same record. The accepting
    // case must stay last.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExitRequest req = exit_at("2026-11-22 10:00:00", "옛 매장");
        req.discounts = c.discounts;
        const Result<FeeResult> settled = s().settle_exit(in, req, "출차");
        if (c.error) {
            ASSERT_FALSE(settled.has_value());
            EXPECT_EQ(settled.error().text(), *c.error);
            EXPECT_EQ(s().park_by_id(in.id)->status, ParkStatus::In);
            continue;
        }
        ASSERT_TRUE(settled.has_value()) << settled.error().text();
        EXPECT_EQ(settled->fee_after, 0);
        EXPECT_EQ(column(in.id, "status"), "out");
        // Two sheets of 200,000 add up to 400000 discount minutes, stored unbounded, and the fee
        // is 0.
        EXPECT_EQ(column(in.id, "discount_min"), "400000");
        EXPECT_EQ(column(in.id, "fee_after"), "0");
    }
}

TEST_F(ParkWriteTest, WriteForAMissingRecordStillWritesItsAuditRow) {
    Park ghost;
    ghost.id = 999;
    ghost.loc_short = "공";
    // Succeeds for an id with no record; the audit row is written all the same.
    EXPECT_TRUE(s().set_location(ghost, "보").has_value());
    EXPECT_EQ(history(999).size(), 1u);
}

}  // namespace
}  // namespace pomi::test
