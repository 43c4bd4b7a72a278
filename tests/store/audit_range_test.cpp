// The audit readers of a period pick rows by the date part of `at`; they
// read only the stretch of the trail around the period, which must never
// change which rows come back, whatever the stamps look like.
#include "store_fixture.h"

namespace pomi::test {
namespace {

class AuditRangeTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        exec("DELETE FROM audit");
        // Written out of time order (a PC clock set back and forth), some stamps malformed.
        for (const char* at : {"2026-11-21 00:00:00", "2026-11-20 23:59:59", "2026-11-19 23:59:59",
                               "2026-11-20 00:00:00", "2026-11-20", "2026-11-2", "2026-11-20x", "2026-11-20 12:00:00",
                               "", "2026-11-201"}) {
            ASSERT_TRUE(db().run("INSERT INTO audit(at, who, what, reason) VALUES(?1, '근무자', '위치 변경', ?1)",
                                 {sql::text(at)}));
            ASSERT_TRUE(db().run("INSERT INTO audit(at, who, what, reason) VALUES(?1, '근무자', '입차', ?1)",
                                 {sql::text(at)}));
        }
    }
    // The ids the plain date test picks, in id order.
    std::vector<std::string> expected(const std::string& from, const std::string& to, bool corrections_only) {
        std::vector<std::string> out;
        auto st = db().prepare(std::string("SELECT id, at FROM audit WHERE substr(at,1,10) BETWEEN ?1 AND ?2") +
                               (corrections_only ? " AND what='위치 변경'" : "") + " ORDER BY id");
        EXPECT_TRUE(st && st->bind(1, std::string_view(from)) && st->bind(2, std::string_view(to)));
        while (st && st->step().value_or(false)) out.push_back(st->column_text(1).value_or("?"));
        return out;
    }
};

TEST_F(AuditRangeTest, RowsAreExactlyThoseOfTheDateTest) {
    const std::pair<std::string, std::string> ranges[] = {
        {"2026-11-20", "2026-11-20"}, {"2026-11-19", "2026-11-21"}, {"2026-11-20", "2026-11-20 12"},
        {"", ""}, {"2026-11-2", "2026-11-2"}, {"", "\xff\xff"}, {"2026-11-21", "2026-11-19"},
    };
    for (const auto& [from, to] : ranges) {
        std::vector<std::string> got;
        for (const CorrectionRow& row : s().corrections(from, to)) got.push_back(row.at);
        EXPECT_EQ(got, expected(from, to, true)) << from << ".." << to;

        std::vector<std::string> log;
        for (const AuditLogRow& row : s().audit_log(from, to)) log.insert(log.begin(), row.at);
        EXPECT_EQ(log, expected(from, to, false)) << from << ".." << to;
    }
    EXPECT_EQ(expected("2026-11-20", "2026-11-20", true).size(), 6u);  // the fixture does hold such rows
}

}  // namespace
}  // namespace pomi::test
