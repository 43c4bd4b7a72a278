/*
 * Tests the audit trail: audit appends rows, and audit_log, park_history, last_audit_at,
 * corrections and first_corrections read them back by day. An audit that names a park marks that
 * record edited, unless its text is one of three exact plain actions. add_park writes a minimal
 * park row whose last four is 1000 + id, so a test can tell which car a row names.
 */
#include <cstdio>

#include "store_fixture.h"

namespace pomi::test {
namespace {

class AuditTest : public StoreTest {
protected:
    // Last four is 1000 + id; for example id 1 gives "1001".
    void add_park(std::int64_t id) {
        exec("INSERT INTO parks(id, last4, plate, store_id_in, store_id, store_name, in_at, biz_in, created_at) "
             "VALUES(" + std::to_string(id) + ", '" + std::to_string(1000 + id) +
             "', 'p', 1, 1, '공예관', '2026-11-22 09:00:00', '2026-11-22', '2026-11-22 09:00:00')");
    }
    bool edited(std::int64_t id) { return s().park_by_id(id).value().edited; }
};

// advance(61'000) moves the clock from 10:00:00 to 10:01:01, which shows it counts milliseconds.
// audit_log lists the newer row first, and the settings row has a null park_id.
TEST_F(AuditTest, RowsAreAppendedInOrderAndReadBack) {
    add_park(1);
    s().audit(kWhoDesk, "입차", 1, "", "p · 공예관 ·  · 2026-11-22 09:00:00", "");
    clock::advance(61'000);
    s().audit(kWhoAdmin, "설정 변경", std::nullopt, "a", "b", "위치 목록");
    const auto rows = s().audit_log("2026-11-22", "2026-11-22");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (AuditLogRow{"2026-11-22 10:01:01", "관리자", "설정 변경", "", "a", "b", "위치 목록"}));
    EXPECT_EQ(rows[1], (AuditLogRow{"2026-11-22 10:00:00", "근무자", "입차", "1001", "",
                                    "p · 공예관 ·  · 2026-11-22 09:00:00", ""}));
    EXPECT_EQ(s().last_audit_at(), "2026-11-22 10:01:01");
    const auto history = s().park_history(1);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].what, "입차");
    EXPECT_EQ(count("SELECT count(*) FROM audit WHERE park_id IS NULL"), 1);
}

// The match is exact: a trailing space or any other text marks the record edited.
TEST_F(AuditTest, OnlyTheThreeExactTextsLeaveTheRecordUnedited) {
    const struct {
        const char* what;
        bool marks;
    } cases[] = {{"입차", false}, {"출차", false}, {"영수증 재발행", false}, {"입차 ", true},
                 {"출차 취소", true}, {"위치 변경", true}, {"전액 할인", true}};
    std::int64_t id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        add_park(++id);
        s().audit(kWhoDesk, c.what, id, "", "", "");
        EXPECT_EQ(edited(id), c.marks);
    }
    // audit_reprint writes the reprint text, which does not mark the record.
    add_park(50);
    s().audit_reprint(*s().park_by_id(50));
    EXPECT_FALSE(edited(50));
    EXPECT_EQ(s().park_history(50).at(0).what, "영수증 재발행");
    s().audit(kWhoAdmin, "매장 숨김", std::nullopt, "", "", "50");  // names no car
    EXPECT_FALSE(edited(50));
    // A row naming a park that does not exist is still written and read back.
    s().audit(kWhoDesk, "위치 변경", 999, "", "", "");  // no such record: the row still stands
    EXPECT_EQ(s().park_history(999).size(), 1u);
}

TEST_F(AuditTest, LastAuditAtIsNoneForAnEmptyTrail) { EXPECT_FALSE(s().last_audit_at().has_value()); }

// 3500 rows share one time, and only the newest 3000 by id come back, r3500 down to r501. Park 77
// does not exist, so its digits are blank.
TEST_F(AuditTest, LogKeepsTheNewest3000AndShowsGoneCarsWithoutDigits) {
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3500) "
         "INSERT INTO audit(at, who, what, park_id) SELECT '2026-11-22 10:00:00', '근무자', 'r' || i, 77 FROM n");
    const auto rows = s().audit_log("2026-11-22", "2026-11-22");
    ASSERT_EQ(rows.size(), 3000u);
    EXPECT_EQ(rows.front().what, "r3500");
    EXPECT_EQ(rows.back().what, "r501");
    EXPECT_EQ(rows.front().last4, "");
    EXPECT_TRUE(s().audit_log("2026-11-23", "2026-11-22").empty());  // swapped period
}

// Entries, exits, logins and first closings are left out. So are the previous day's row and the
// row whose before is a blob. The two kept rows come back in the order written.
TEST_F(AuditTest, CorrectionsLeaveOutEntriesExitsLoginsAndFirstClosings) {
    add_park(1);
    for (const char* what : {"입차", "출차", "관리자 로그인", "영업 마감", "마감 다시 확정", "입차 시각 고침"})
        s().audit(kWhoDesk, what, std::string_view(what) == "입차 시각 고침" ? std::optional<std::int64_t>(1)
                                                                              : std::nullopt,
                  "b", "a", "r");
    exec("INSERT INTO audit(at, who, what) VALUES('2026-11-21 23:59:59', '근무자', '매장 변경')");
    exec("INSERT INTO audit(at, who, what, before) VALUES('2026-11-22 11:00:00', '근무자', '위치 변경', X'35')");
    const auto rows = s().corrections("2026-11-22", "2026-11-22");
    ASSERT_EQ(rows.size(), 2u);  // the row holding a blob is left out
    EXPECT_EQ(rows[0].what, "마감 다시 확정");
    EXPECT_EQ(rows[1], (CorrectionRow{"2026-11-22 10:00:00", "1001", "입차 시각 고침", "b", "a", "r"}));
    EXPECT_TRUE(s().corrections("2026-11-23", "2026-11-22").empty());
}

TEST_F(AuditTest, CorrectionsNameEachCarByItsDigitsInTheOrderWritten) {
    for (std::int64_t id : {1, 2, 10, 40, 41, 500, 600}) add_park(id);
    // A blob in last four: the expected list shows that this car's correction row is dropped
    // entirely.
    exec("UPDATE parks SET last4=X'31' WHERE id=600");  // digits that cannot be read
    // Written with the PC clock going back and forth, naming records near and
    // far apart, gone ones and none.
    const std::pair<const char*, std::optional<std::int64_t>> written[] = {
        {"10:05:00", 500}, {"10:01:00", 1}, {"10:09:00", 41}, {"10:00:00", 999}, {"10:03:00", std::nullopt},
        {"10:02:00", 10},  {"10:07:00", 2}, {"10:04:00", 600}, {"10:06:00", 40}, {"10:08:00", 1},
    };
    for (const auto& [time, park] : written)
        ASSERT_TRUE(db().run("INSERT INTO audit(at, who, what, park_id) VALUES(?1, '근무자', '위치 변경', ?2)",
                             {sql::text(std::string("2026-11-22 ") + time),
                              park ? sql::integer(*park) : sql::null()}));
    // Rows follow the order written, not their times. Gone or absent parks show blank digits.
    std::vector<std::string> got;
    for (const CorrectionRow& row : s().corrections("2026-11-22", "2026-11-22"))
        got.push_back(row.at.substr(11, 5) + " " + row.last4);
    EXPECT_EQ(got, (std::vector<std::string>{"10:05 1500", "10:01 1001", "10:09 1041", "10:00 ", "10:03 ",
                                             "10:02 1010", "10:07 1002", "10:06 1040", "10:08 1001"}));
}

TEST_F(AuditTest, FirstCorrectionsCountThemAllAndListTheOldestInTheOrderWritten) {
    for (std::int64_t id = 1; id <= 45; ++id) add_park(id);
    // 45 corrections of the 22nd between plain entries, written with the PC
    // clock going back: the later rows carry earlier times.
    for (int i = 0; i < 45; ++i) {
        // Room for the 19-character stamp and its terminator.
        char at[24];
        // i = 0 gives 20:50 and i = 44 gives 06:06, so later rows carry earlier times.
        std::snprintf(at, sizeof at, "2026-11-22 %02d:%02d:00", 20 - i / 3, 50 - i);
        ASSERT_TRUE(db().run("INSERT INTO audit(at, who, what, park_id) VALUES(?1, '근무자', '입차', ?2)",
                             {sql::text(at), sql::integer(i + 1)}));
        ASSERT_TRUE(db().run("INSERT INTO audit(at, who, what, park_id) VALUES(?1, '근무자', '위치 변경', ?2)",
                             {sql::text(at), sql::integer(i + 1)}));
    }
    const std::vector<CorrectionRow> all = s().corrections("2026-11-22", "2026-11-22");
    ASSERT_EQ(all.size(), 45u);
    struct Case {
        std::size_t limit;
        std::size_t listed;
    };
    // count is always all 45, while rows holds the first limit rows in written order; limit 0
    // lists none.
    for (const Case& c : {Case{40, 40}, Case{45, 45}, Case{100, 45}, Case{0, 0}}) {
        SCOPED_TRACE(c.limit);
        const FirstCorrections first = s().first_corrections("2026-11-22", "2026-11-22", c.limit);
        EXPECT_EQ(first.count, 45);
        EXPECT_EQ(first.rows, std::vector<CorrectionRow>(all.begin(), all.begin() + static_cast<long>(c.listed)));
    }
    // With limit 1 the list holds park 1, written first even though its 20:50 is the latest time.
    EXPECT_EQ(s().first_corrections("2026-11-22", "2026-11-22", 1).rows.front().last4, "1001");
    const FirstCorrections none = s().first_corrections("2026-11-23", "2026-11-23", 40);
    EXPECT_EQ(none.count, 0);
    EXPECT_TRUE(none.rows.empty());
}

}  // namespace
}  // namespace pomi::test
