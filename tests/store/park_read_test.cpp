#include <map>

#include "core/src/time_stamp.h"
#include "store/park_query.h"
#include "store_fixture.h"

namespace pomi::test {
namespace {

// Inserts a park row with SQL literals; `overrides` replaces column values.
std::string park_insert(std::int64_t id, std::map<std::string, std::string> overrides = {}) {
    std::map<std::string, std::string> cols = {
        {"id", std::to_string(id)}, {"last4", "'1234'"}, {"plate", "'12가1234'"}, {"status", "'out'"},
        {"store_id_in", "1"}, {"store_id", "2"}, {"store_name", "'패션'"}, {"loc_short", "'공'"},
        {"in_at", "'2026-11-22 09:00:00'"}, {"out_at", "'2026-11-22 11:00:00'"}, {"out_manual", "1"},
        {"biz_in", "'2026-11-22'"}, {"biz_out", "'2026-11-22'"}, {"park_min", "120"}, {"fee_base", "5000"},
        {"fee_extra", "6000"}, {"fee_before", "11000"}, {"discount_min", "60"}, {"discount_amt", "6000"},
        {"full_discount", "0"}, {"full_reason", "''"}, {"fee_after", "5000"},
        {"discounts", "'[{\"name\":\"할인권 1시간\",\"full\":false,\"minutes\":60}]'"}, {"edited", "7"},
        {"memo", "'메모'"}, {"corrected", "1"}, {"created_at", "'2026-11-22 09:00:00'"}};
    for (auto& [k, v] : overrides) cols[k] = v;
    std::string names, values;
    for (auto& [k, v] : cols) {
        names += (names.empty() ? "" : ",") + k;
        values += (values.empty() ? "" : ",") + v;
    }
    return "INSERT INTO parks(" + names + ") VALUES(" + values + ");";
}

using ParkReadTest = StoreTest;

TEST_F(ParkReadTest, ReadsEveryColumnIntoItsField) {
    exec(park_insert(7));
    auto p = s().park_by_id(7);
    ASSERT_TRUE(p.has_value());
    Park want;
    want.id = 7;
    want.last4 = "1234";
    want.plate = "12가1234";
    want.status = ParkStatus::Out;
    want.store_id_in = 1;
    want.store_id = 2;
    want.store_name = "패션";
    want.loc_short = "공";
    want.in_at = "2026-11-22 09:00:00";
    want.out_at = "2026-11-22 11:00:00";
    want.out_manual = true;
    want.biz_in = "2026-11-22";
    want.biz_out = "2026-11-22";
    want.park_min = 120;
    want.fee_base = 5000;
    want.fee_extra = 6000;
    want.fee_before = 11000;
    want.discount_min = 60;
    want.discount_amt = 6000;
    want.fee_after = 5000;
    want.discounts = {{"할인권 1시간", false, 60}};
    want.edited = true;
    want.memo = "메모";
    want.corrected = true;
    EXPECT_EQ(*p, want);
    EXPECT_FALSE(s().park_by_id(8).has_value());
}

TEST_F(ParkReadTest, HandMadeRowsAreReadOrLeftOut) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> cols;
        bool listed;
        std::size_t discounts = 1;
        ParkStatus status = ParkStatus::Out;
    };
    const Case cases[] = {
        {"plain", {}, true},
        {"status in capitals", {{"status", "'OUT'"}}, true, 1, ParkStatus::In},
        {"empty status", {{"status", "''"}}, true, 1, ParkStatus::In},
        {"void", {{"status", "'void'"}}, true, 1, ParkStatus::Void},
        {"handover", {{"status", "'handover'"}}, true, 1, ParkStatus::Handover},
        {"no exit yet", {{"out_at", "NULL"}, {"biz_out", "NULL"}}, true},
        {"park_min as text", {{"park_min", "'abc'"}}, false},
        {"fee as real", {{"fee_after", "1.5"}}, false},
        {"plate as blob", {{"plate", "X'3132'"}}, false},
        {"discounts as blob", {{"discounts", "X'5B5D'"}}, false},
        {"discounts not json", {{"discounts", "'nope'"}}, true, 0},
        {"discounts empty text", {{"discounts", "''"}}, true, 0},
        {"discounts fractional minutes", {{"discounts", "'[{\"name\":\"a\",\"full\":false,\"minutes\":60.0}]'"}}, true, 0},
    };
    std::int64_t id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec(park_insert(++id, c.cols));
        auto p = s().park_by_id(id);
        ASSERT_EQ(p.has_value(), c.listed);
        if (!p) continue;
        EXPECT_EQ(p->discounts.size(), c.discounts);
        EXPECT_EQ(p->status, c.status);
        if (c.cols.contains("out_at")) {
            EXPECT_FALSE(p->out_at.has_value());
            EXPECT_FALSE(p->biz_out.has_value());
        }
    }
    // An unreadable row is skipped; the rows after it are still listed.
    EXPECT_EQ(query_parks(db(), "ORDER BY id").size(), 9u);
}

TEST(ParseAppliedDiscounts, AcceptsOnlyTheStoredShapes) {
    struct Case {
        const char* text;
        std::optional<std::vector<AppliedDiscount>> want;
    };
    using L = std::vector<AppliedDiscount>;
    const Case cases[] = {
        {"[]", L{}},
        {" [ ] ", L{}},
        {R"([{"name":"a","full":false,"minutes":60}])", L{{"a", false, 60}}},
        {R"([{"minutes":30,"name":"b","full":true}])", L{{"b", true, 30}}},
        {R"([["확인증",false,30]])", L{{"확인증", false, 30}}},
        {R"([{"name":"a","full":false,"minutes":-5,"extra":{"x":[1,{"y":2}]},"more":null}])", L{{"a", false, -5}}},
        {R"([{"name":"a","full":false,"minutes":1},["b",true,0]])", L{{"a", false, 1}, {"b", true, 0}}},
        {R"([{"name":"a","full":false,"minutes":9223372036854775807}])", L{{"a", false, 9223372036854775807LL}}},
        {"", std::nullopt},
        {"null", std::nullopt},
        {"{}", std::nullopt},
        {"[null]", std::nullopt},
        {"[1]", std::nullopt},
        {R"([{"name":"a","full":false}])", std::nullopt},
        {R"([{"name":"a","full":false,"minutes":1,"minutes":2}])", std::nullopt},
        {R"([{"name":"a","name":"b","full":false,"minutes":1}])", std::nullopt},
        {R"([{"name":"a","full":false,"minutes":60.0}])", std::nullopt},
        {R"([{"name":"a","full":1,"minutes":60}])", std::nullopt},
        {R"([{"name":5,"full":false,"minutes":60}])", std::nullopt},
        {R"([{"name":"a","full":false,"minutes":"60"}])", std::nullopt},
        {R"([{"name":"a","full":false,"minutes":9223372036854775808}])", std::nullopt},
        {R"([["a",false,1,2]])", std::nullopt},
        {R"([["a",false]])", std::nullopt},
        {R"([[false,"a",1]])", std::nullopt},
        {R"([["a",false,[1]]])", std::nullopt},
        {R"([] [])", std::nullopt},
        {R"([]x)", std::nullopt},
        {R"([{"name":"a","full":false,"minutes":1})", std::nullopt},
        {R"([[["a",false,1]]])", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_applied_discounts(c.text), c.want);
    }
}

TEST(MinutesBetween, WholeMinutesOfValidStampsElseZero) {
    struct Case {
        const char* from;
        const char* to;
        std::int64_t want;
    };
    const Case cases[] = {
        {"2026-11-22 10:00:00", "2026-11-22 10:59:59", 59},
        {"2026-11-22 10:00", "2026-11-22 11:00:30", 60},
        {"2026-11-22 23:50:00", "2026-11-23 00:10:00", 20},
        {"2026-11-30 23:00:00", "2026-12-01 01:00:00", 120},
        {"2026-12-31 23:59:00", "2027-01-01 00:01:00", 2},
        {"2028-02-28 12:00:00", "2028-03-01 12:00:00", 2880},  // leap year
        {"2026-11-22 10:00:00", "2026-11-22 10:00:59", 0},
        {"2026-11-22 10:00:00", "2026-11-22 10:01:59", 1},
        {"  2026-11-22 10:00:00 ", "\t2026-11-22 10:30:00\n", 30},
        {"2026-11-22 10:59:59", "2026-11-22 10:00:00", 0},  // swapped
        {"2026-11-22T10:00:00", "2026-11-22 11:00:00", 0},
        {"2026-11-22 10:00:00", "10:00", 0},
        {"2026-02-31 10:00:00", "2026-03-05 10:00:00", 0},
        {"2027-02-29 10:00:00", "2027-03-05 10:00:00", 0},
        {"2026-11-22 24:00:00", "2026-11-23 10:00:00", 0},
        {"2026-11-22 10:60:00", "2026-11-23 10:00:00", 0},
        {"2026-11-22 10:00:60", "2026-11-23 10:00:00", 0},
        {"2026-1-22 10:00:00", "2026-11-23 10:00:00", 0},
        {"2026-11-22 1:00:00", "2026-11-23 10:00:00", 0},
        {"2026-11-22 10:00:00x", "2026-11-23 10:00:00", 0},
        {"", "2026-11-23 10:00:00", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        EXPECT_EQ(minutes_between(c.from, c.to), c.want);
    }
}

TEST_F(ParkReadTest, FixedQueriesFilterAndOrder) {
    // ids: 1 and 2 parked with equal in_at, 3 parked later, 4 out, 5 void, 6 handover, 7 yesterday's out.
    exec(park_insert(1, {{"status", "'in'"}, {"in_at", "'2026-11-22 08:00:00'"}, {"out_at", "NULL"}, {"biz_out", "NULL"}}));
    exec(park_insert(2, {{"status", "'in'"}, {"in_at", "'2026-11-22 08:00:00'"}, {"out_at", "NULL"}, {"biz_out", "NULL"}}));
    exec(park_insert(3, {{"status", "'in'"}, {"in_at", "'2026-11-22 09:30:00'"}, {"out_at", "NULL"}, {"biz_out", "NULL"}}));
    exec(park_insert(4, {{"in_at", "'2026-11-22 07:00:00'"}, {"full_discount", "1"}}));
    exec(park_insert(5, {{"status", "'void'"}, {"in_at", "'2026-11-22 07:30:00'"}, {"last4", "'1234'"}}));
    exec(park_insert(6, {{"status", "'handover'"}, {"last4", "'5678'"}}));
    exec(park_insert(7, {{"biz_in", "'2026-11-21'"}, {"biz_out", "'2026-11-21'"}, {"full_discount", "1"},
                         {"out_at", "'2026-11-21 12:00:00'"}}));
    // 8 and 9 handed over too, around 6; 9 leaves the list again when corrected.
    exec(park_insert(8, {{"status", "'handover'"}, {"last4", "'4321'"}, {"in_at", "'2026-11-20 07:00:00'"}}));
    exec(park_insert(9, {{"status", "'handover'"}, {"last4", "'4321'"}, {"in_at", "'2026-11-23 07:00:00'"}}));

    auto ids = [](const std::vector<Park>& ps) {
        std::vector<std::int64_t> out;
        for (const Park& p : ps) out.push_back(p.id);
        return out;
    };
    using V = std::vector<std::int64_t>;
    EXPECT_EQ(ids(s().find_parked_by_last4("1234").value_or(std::vector<Park>{})), (V{1, 2, 3}));
    EXPECT_EQ(ids(s().parked_cars()), (V{3, 2, 1}));
    EXPECT_EQ(ids(s().today_history("1234")), (V{5, 4}));  // not parked, not yesterday, newest first
    EXPECT_EQ(ids(s().corrected_exits("2026-11-22")), (V{4}));
    EXPECT_EQ(ids(s().full_discount_exits("2026-11-21", "2026-11-22")), (V{7, 4}));
    EXPECT_EQ(ids(s().handover_cars()), (V{8, 6, 9}));
    exec("UPDATE parks SET status='out', corrected=1 WHERE id=9");
    EXPECT_EQ(ids(s().handover_cars()), (V{8, 6}));
    // The waiting list is read from its own index alone, never from the table.
    std::string plan;
    auto st = db().prepare(std::string("EXPLAIN QUERY PLAN SELECT ") + kParkColumns +
                           " FROM parks INDEXED BY parks_handover WHERE status='handover' ORDER BY in_at, id");
    ASSERT_TRUE(st);
    while (auto row = st->step()) {
        if (!*row) break;
        plan += st->column_text(3).value_or("");
    }
    EXPECT_NE(plan.find("COVERING INDEX parks_handover"), std::string::npos) << plan;
    EXPECT_EQ(ids(query_parks(db(), "WHERE last4=?1 AND status=?2", {sql::text("5678"), sql::text("handover")})),
              (V{6}));
    EXPECT_TRUE(query_parks(db(), "WHERE no_such_column=1").empty());
}

TEST_F(ParkReadTest, KeypadLookUpTellsAFailedReadFromNoSuchCar) {
    exec(park_insert(1, {{"status", "'in'"}, {"last4", "'1234'"}, {"out_at", "NULL"}, {"biz_out", "NULL"}}));
    exec(park_insert(2, {{"status", "'in'"}, {"last4", "'5678'"}, {"out_at", "NULL"}, {"biz_out", "NULL"}}));
    struct Case {
        const char* what;
        const char* breaks;  // SQL run first, or ""
        const char* last4;
        std::optional<std::vector<std::int64_t>> found;  // nothing: the read fails
        const char* error;
    };
    const Case cases[] = {
        {"found", "", "1234", std::vector<std::int64_t>{1}, ""},
        {"no such car", "", "0000", std::vector<std::int64_t>{}, ""},
        {"a matching record that cannot be read", "UPDATE parks SET in_at=X'00' WHERE id=2", "5678", std::nullopt,
         "차량 기록을 읽지 못했어요: 값을 읽을 수 없는 기록이 있어요"},
        {"no records table", "ALTER TABLE parks RENAME TO parks_gone", "1234", std::nullopt,
         "차량 기록을 읽지 못했어요: no such table: parks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.breaks) exec(c.breaks);
        auto found = s().find_parked_by_last4(c.last4);
        ASSERT_EQ(found.has_value(), c.found.has_value()) << (found ? "" : found.error().text());
        if (!found) {
            EXPECT_EQ(found.error().text(), c.error);
            continue;
        }
        std::vector<std::int64_t> ids;
        for (const Park& p : *found) ids.push_back(p.id);
        EXPECT_EQ(ids, *c.found);
    }
}

}  // namespace
}  // namespace pomi::test
